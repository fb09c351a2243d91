// A library the module tests load by its Windows name.
extern "C" int QuvoPluginAnswer() { return 42; }

// A resource source for the program to set: it calls back what the program gave.
static void (*g_register)() = nullptr;
extern "C" void QuvoPluginSetRegister(void (*r)()) { g_register = r; }
extern "C" void QuvoPluginResourceSource() {
  if (g_register) g_register();
}
