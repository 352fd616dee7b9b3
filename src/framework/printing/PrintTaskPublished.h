#pragma once
// Published properties of the print tasks. Printing lies below streaming, so this header is
// not used by the printing layer itself: a layer that has both (the chart library, whose own
// print task derives from these classes) calls RegisterPrintTaskClasses() once before a print
// task is streamed, for example from the static registration of its own print task.
#include "framework/printing/PrintTask.h"
#include "framework/streaming/Published.h"

namespace vrx {

// Idempotent and thread-safe (a function-local static).
inline void RegisterPrintTaskClasses() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterEnumNames(typeid(TVRXPaperSize), "TVRXPaperSize",
                      {"vpsA4", "vpsLetter", "vpsA3", "vpsLegal", "vpsA5", "vpsCustom"});
    RegisterEnumNames(typeid(TPrinterOrientation), "TPrinterOrientation", {"poPortrait", "poLandscape"});
    RegisterEnumNames(typeid(TVRXPictureFit), "TVRXPictureFit", {"vfFitToPage", "vfActualSize", "vfStretch"});
    // The bitmap's enumeration may have been named elsewhere already; replacing names that
    // others hold would leave them dangling.
    if (!FindEnumNames(typeid(TPixelFormat)))
      RegisterEnumNames(
          typeid(TPixelFormat), "TPixelFormat",
          {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit", "pfCustom"});

    // The paper size comes before the dimensions, which are stored only for a custom paper
    // (a named size carries them).
    RegisterPublished<TVRXCustomPrintTask,
                      TComponent>("TVRXCustomPrintTask", [](TPublisher<TVRXCustomPrintTask>& p) {
      const auto custom = [](const TVRXCustomPrintTask& t) { return t.PaperSize() == vpsCustom; };
      p.Prop("Title", &TVRXCustomPrintTask::Title, &TVRXCustomPrintTask::SetTitle, std::string());
      p.Prop("FileName", &TVRXCustomPrintTask::FileName, &TVRXCustomPrintTask::SetFileName, std::string());
      p.Prop("Copies", &TVRXCustomPrintTask::Copies, &TVRXCustomPrintTask::SetCopies, 1);
      p.Prop("PaperSize", &TVRXCustomPrintTask::PaperSize, &TVRXCustomPrintTask::SetPaperSize, vpsA4);
      p.Prop("PageWidth", &TVRXCustomPrintTask::PageWidth, &TVRXCustomPrintTask::SetPageWidth).Stored(custom);
      p.Prop("PageHeight", &TVRXCustomPrintTask::PageHeight, &TVRXCustomPrintTask::SetPageHeight)
          .Stored(custom);
      p.Prop("Orientation", &TVRXCustomPrintTask::Orientation, &TVRXCustomPrintTask::SetOrientation,
             poPortrait);
      p.Prop("MarginLeft", &TVRXCustomPrintTask::MarginLeft, &TVRXCustomPrintTask::SetMarginLeft, 10.0);
      p.Prop("MarginTop", &TVRXCustomPrintTask::MarginTop, &TVRXCustomPrintTask::SetMarginTop, 10.0);
      p.Prop("MarginRight", &TVRXCustomPrintTask::MarginRight, &TVRXCustomPrintTask::SetMarginRight, 10.0);
      p.Prop("MarginBottom", &TVRXCustomPrintTask::MarginBottom, &TVRXCustomPrintTask::SetMarginBottom, 10.0);
    });
    RegisterPublished<TVRXLayoutRenderPrintTask, TVRXCustomPrintTask>(
        "TVRXLayoutRenderPrintTask", [](TPublisher<TVRXLayoutRenderPrintTask>& p) {
          p.Prop("Fit", &TVRXLayoutRenderPrintTask::Fit, &TVRXLayoutRenderPrintTask::SetFit, vfFitToPage);
          p.Prop("Center", &TVRXLayoutRenderPrintTask::Center, &TVRXLayoutRenderPrintTask::SetCenter, true);
          p.Prop("Resolution", &TVRXLayoutRenderPrintTask::Resolution,
                 &TVRXLayoutRenderPrintTask::SetResolution, 96);
        });
    RegisterPublished<TVRXCustomImagePrintTask, TVRXLayoutRenderPrintTask>(
        "TVRXCustomImagePrintTask", [](TPublisher<TVRXCustomImagePrintTask>& p) {
          p.Prop("PixelFormat", &TVRXCustomImagePrintTask::PixelFormat,
                 &TVRXCustomImagePrintTask::SetPixelFormat, pf24bit);
        });
    return true;
  }();
}

}  // namespace vrx
