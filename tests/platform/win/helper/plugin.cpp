// A library the module tests load by its Windows name.
extern "C" int QuvoPluginAnswer() { return 42; }
