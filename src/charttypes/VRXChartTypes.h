#pragma once
// The chart types' unit: the contract every renderer implements, and the registry its makers
// go into, live beside the chart area that drives them (control/VRXChartTypeContract.h), so
// that the chart control needs nothing from this folder. The renderers include them from here.
#include "control/VRXChartTypeContract.h"
