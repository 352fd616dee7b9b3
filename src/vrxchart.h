#pragma once
// The library's public interface in one include: #include <vrxchart/vrxchart.h>.
// The units below can also be included one by one, as <vrxchart/control/VRXChart.h> or, with
// the package's include path, "control/VRXChart.h".

// The framework a program touches: components, colours, bitmaps and canvases, fonts, pictures,
// form streams, XML documents, the paint loop, errors and variants.
#include "framework/classes/Component.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Variant.h"
#include "framework/core/Version.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Picture.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "framework/xml/XmlNode.h"

// Appearance objects.
#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"

// Data: value lists, series and their collection, chart sources, the data table.
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartSource.h"
#include "data/VRXChartValues.h"
#include "data/VRXChartValuesBase.h"
#include "data/VRXChartValuesCollection.h"

// Axes and the scale break.
#include "axes/VRXCategoryDates.h"
#include "axes/VRXCategoryLabels.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"

// The chart control and its parts, and the print task.
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartPrintTask.h"
#include "control/VRXChartTitleBox.h"

// The chart types.
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTAreaSpline.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartCTPie2D.h"
