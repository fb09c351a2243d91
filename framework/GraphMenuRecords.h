// The two records a calculation module keeps for the context menus of its graphs: which entries to offer
// and the current state of each display option. The menus only read them; turning a chosen command id into
// a changed option belongs to the module.
#pragma once

// Which entries to offer.
struct GraphMenuEntries {
  // Sketch options.
  bool dimensions = false;
  bool fontSize = false;
  bool socketHole = false;
  bool groundwater = false;
  bool soilLayersColoured = false;
  bool loads = false;
  bool horizontalLoads = false;
  bool verticalLoads = false;
  bool additionalLoads = false;
  bool supports = false;
  bool sketchIntoOutput = false;
  bool soil = false;
  bool crossSectionStrengthening = false;
  bool foundationTransparent = false;
  // Result graphics (2D only).
  bool geometry = false;
  bool soilDesign = false;
  bool reinforcement = false;
  bool column = false;
  bool serviceability = false;
  bool stability = false;
  bool design = false;
  bool stressTop = false;
  bool stressBottom = false;
  bool stressMiddle = false;
  bool shearTop = false;
  bool shearBottom = false;
  bool shearMiddle = false;
  bool pressureTop = false;
  bool pressureBottom = false;
  bool pressureMiddle = false;
  bool pressureAdditional = false;
  bool normalForce = false;
  bool surcharge = false;
};

// The current state of the options. A sketch option is a pair {2D value, 3D value}: the 2D menu shows the
// first, the 3D menu the second. Result-graphic options are single values.
struct GraphMenuOptions {
  int leading[2][2] = {};  // the module's own; not read by the menus
  int dimensions[2] = {};
  int loads[2] = {};
  int horizontalLoads[2] = {};
  int verticalLoads[2] = {};
  int additionalLoads[2] = {};
  int supports[2] = {};
  double fontScale[2] = {1.0, 1.0};  // 1.0 = 100 %
  int sketchIntoOutput[2] = {};
  int afterSketchIntoOutput[2] = {};  // the module's own; not read by the menus
  int soil[2] = {};
  int groundwater[2] = {};
  int soilLayersColoured[2] = {};
  int socketHole[2] = {};
  int crossSectionStrengthening[2] = {};
  int foundationTransparent[2] = {};
  int spare = 0;  // the module's own; not read by the menus
  // Result graphics, in the order of GraphMenuEntries.
  int geometry = 0;
  int soilDesign = 0;
  int reinforcement = 0;
  int column = 0;
  int serviceability = 0;
  int stability = 0;
  int design = 0;
  int stressTop = 0;
  int stressBottom = 0;
  int stressMiddle = 0;
  int shearTop = 0;
  int shearBottom = 0;
  int shearMiddle = 0;
  int pressureTop = 0;
  int pressureBottom = 0;
  int pressureMiddle = 0;
  int pressureAdditional = 0;
  int normalForce = 0;
  int surcharge = 0;
};
