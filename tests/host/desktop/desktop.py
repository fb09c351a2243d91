#!/usr/bin/env python3
"""Helpers of the desktop tests that no command-line tool offers.

  desktop.py close WINDOW       asks the window to close as a window manager's close box does (WM_DELETE_WINDOW)
  desktop.py bind KEYSYM...     gives each key symbol ("Greek_tau") that no key gives a key of its own, a keycode
                                that had none, and checks on a new connection that the server's key map keeps it;
                                so `xdotool key` presses a key of the map instead of binding a scratch key, pressing
                                it and unbinding it at once (the editor, reading the map when it takes the key
                                later, would see no symbol and lose the key)
  desktop.py keys TEXT          prints the key symbols that type the text (a line end is Return), each given a key
                                as by bind when the map has none
  desktop.py keysyms            prints the names of the key symbols the key map holds, one a line
  desktop.py group N            switches the keyboard to layout group N (0 the first), as a desktop's layout switch
                                does, and waits until the server reports it
  desktop.py text POSITION.qxx  prints the document part's RTF stored in a position file (code page 1252 bytes)
  desktop.py script POSITION.qxx
                                prints the document part's own script stored in a position file (empty: none)
  desktop.py element POSITION.qxx NAME
                                prints a child of the root ("input", "exports") as XML, for comparisons
  desktop.py input POSITION.qxx NAME DESC UNIT VALUE
                                adds an input value to the document part, as ticking "Eingabe" in the formula
                                overview does
"""
import base64
import ctypes
import sys
import time
import xml.etree.ElementTree as ET


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def close(window):
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("desktop.py: no display")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    if not x.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        sys.exit("desktop.py: the event could not be sent")
    x.XFlush(display)
    x.XCloseDisplay(display)


def xlib():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToString.restype = ctypes.c_char_p
    x.XKeysymToString.argtypes = [ctypes.c_ulong]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
    x.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
    return x


def open_display(x):
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("desktop.py: no display")
    return display


def key_map(x, display):
    """The server's key map: the first keycode and a list of each keycode's symbols."""
    low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    mapping = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    keys = [[mapping[k * per.value + j] for j in range(per.value)] for k in range(count)]
    x.XFree(mapping)
    return low.value, keys


def keysym(x, name):
    sym = x.XStringToKeysym(name.encode())
    if not sym:
        sys.exit("desktop.py: no key symbol %s" % name)
    return sym


def bind_keysyms(x, syms):
    display = open_display(x)
    low, keys = key_map(x, display)
    present = {s for key in keys for s in key}
    missing = []
    for sym in syms:
        if sym not in present and sym not in missing:
            missing.append(sym)
    free = [low + k for k, key in enumerate(keys) if not any(key)]
    if len(free) < len(missing):
        sys.exit("desktop.py: no free keycodes left")
    for sym, code in zip(missing, reversed(free)):
        both = (ctypes.c_ulong * 2)(sym, sym)
        x.XChangeKeyboardMapping(display, code, 2, both, 1)
    x.XSync(display, 0)
    x.XCloseDisplay(display)
    if not missing:
        return
    # The map as a program connecting now reads it: an X server that resets when its last client leaves has
    # dropped the keys again.
    display = open_display(x)
    _, keys = key_map(x, display)
    x.XCloseDisplay(display)
    present = {s for key in keys for s in key}
    lost = [x.XKeysymToString(s).decode() for s in missing if s not in present]
    if lost:
        sys.exit("desktop.py: the X server's key map lost the keys bound for %s (does the server reset when its "
                 "last client leaves?)" % " ".join(lost))


# The modifier names xdotool takes besides key symbols.
XDOTOOL_ALIASES = {"alt": "Alt_L", "ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L",
                   "super": "Super_L", "meta": "Meta_L"}


def bind(names):
    x = xlib()
    # A number is a keycode for xdotool, no symbol.
    bind_keysyms(x, [keysym(x, XDOTOOL_ALIASES.get(name.lower(), name)) for name in names if not name.isdigit()])


def keys(text):
    x = xlib()
    syms = []
    for ch in text:
        if ch == "\n":
            syms.append(keysym(x, "Return"))
        elif ch == "\t":
            syms.append(keysym(x, "Tab"))
        else:
            syms.append(keysym(x, "U%04X" % ord(ch)))
    bind_keysyms(x, syms)
    print(" ".join(x.XKeysymToString(s).decode() for s in syms))


def keysyms():
    x = xlib()
    display = open_display(x)
    _, keys = key_map(x, display)
    x.XCloseDisplay(display)
    names = {x.XKeysymToString(s) for key in keys for s in key if s}
    print("\n".join(sorted(name.decode() for name in names if name)))


class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte), ("base_group", ctypes.c_ushort),
                ("latched_group", ctypes.c_ushort), ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte), ("compat_state", ctypes.c_ubyte),
                ("grab_mods", ctypes.c_ubyte), ("compat_grab_mods", ctypes.c_ubyte),
                ("lookup_mods", ctypes.c_ubyte), ("compat_lookup_mods", ctypes.c_ubyte),
                ("ptr_buttons", ctypes.c_ushort)]


def group(number):
    x = xlib()
    display = open_display(x)
    use_core_keyboard = 0x0100
    if not x.XkbLockGroup(display, use_core_keyboard, number):
        sys.exit("desktop.py: the group could not be switched")
    x.XSync(display, 0)
    state = XkbState()
    for _ in range(100):
        if x.XkbGetState(display, use_core_keyboard, ctypes.byref(state)) == 0 and state.locked_group == number:
            break
        time.sleep(0.05)
    else:
        sys.exit("desktop.py: the keyboard did not switch to group %d" % number)
    x.XCloseDisplay(display)


def stored(path, attribute, what, required=True):
    root = ET.parse(path).getroot()
    part = root.find("input/Quvo")
    if part is None:
        sys.exit("desktop.py: %s has no document part" % path)
    data = part.get("{urn:quvo:qxdom:binary}" + attribute)
    if data is None and required:
        sys.exit("desktop.py: %s has no stored %s" % (path, what))
    return base64.b64decode(data or "")


def text(path):
    sys.stdout.buffer.write(stored(path, "rtfData", "text"))


def script(path):
    data = stored(path, "VBScript", "script", required=False)
    sys.stdout.buffer.write(data[:-1] if data.endswith(b"\0") else data)  # without the stored terminator


def element(path, name):
    found = ET.parse(path).getroot().find(name)
    if found is None:
        sys.exit("desktop.py: %s has no %s" % (path, name))
    sys.stdout.buffer.write(ET.tostring(found))


def add_input(path, name, desc, unit, value):
    tree = ET.parse(path)
    ET.register_namespace("bin", "urn:quvo:qxdom:binary")
    part = tree.getroot().find("input/Quvo")
    if part is None:
        sys.exit("desktop.py: %s has no document part" % path)
    values = part.find("inputValues")
    if values is None:
        values = ET.SubElement(part, "inputValues")
    ET.SubElement(values, "inputValue", {"desc": desc, "varName": name, "val": value, "unit": unit})
    tree.write(path, encoding="utf-8", xml_declaration=False)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "close" and len(sys.argv) == 3:
        close(int(sys.argv[2], 0))
    elif command == "bind" and len(sys.argv) > 2:
        bind(sys.argv[2:])
    elif command == "keys" and len(sys.argv) == 3:
        keys(sys.argv[2])
    elif command == "keysyms" and len(sys.argv) == 2:
        keysyms()
    elif command == "group" and len(sys.argv) == 3:
        group(int(sys.argv[2]))
    elif command == "text" and len(sys.argv) == 3:
        text(sys.argv[2])
    elif command == "script" and len(sys.argv) == 3:
        script(sys.argv[2])
    elif command == "element" and len(sys.argv) == 4:
        element(sys.argv[2], sys.argv[3])
    elif command == "input" and len(sys.argv) == 7:
        add_input(*sys.argv[2:])
    else:
        sys.exit(__doc__)
