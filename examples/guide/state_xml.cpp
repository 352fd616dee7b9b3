// The look as an XML state document: saved from one chart, loaded into another. The document
// holds the appearance and the chart type, not the data (docs/state-format.md).
//   state_xml [FOLDER]
#include <iostream>
#include <string>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent designed(nullptr);
  TVRXChart* look = MakeSalesChart(designed);
  look->TitleBox()->Font()->SetSize(14);
  look->Legend()->SetAlignment(laRight);
  look->ChartArea()->SetShowMarkers(true);
  TVRXChartCTAbstract* columns = look->ChartType();
  auto* line = new TVRXChartCTLine(&designed);
  line->LabelSettings().SetShow(false);
  look->SetChartType(line);
  delete columns;
  const std::string xml = folder + "/look.xml";
  look->SaveStateToXML(xml, "");  // the root element is "Chart" + the suffix given
  std::cout << xml << "\n";

  // Another chart of the same series takes the look, its chart type included.
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);
  chart->LoadStateFromXML(xml, "");
  const std::string png = folder + "/state_xml.png";
  chart->SaveToPNG(png, 640, 400);
  std::cout << png << "\n";
}
