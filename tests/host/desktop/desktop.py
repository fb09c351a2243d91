#!/usr/bin/env python3
"""Helpers of the desktop tests that no command-line tool offers.

  desktop.py close WINDOW       asks the window to close as a window manager's close box does (WM_DELETE_WINDOW)
  desktop.py bind KEYSYM...     gives each key symbol ("Greek_tau") a key of its own, a keycode that had none, so
                                that `xdotool key` presses it without changing the key map meanwhile (a program
                                may read the map after xdotool changed it back and see no symbol)
  desktop.py text POSITION.qxx  prints the document part's RTF stored in a position file (code page 1252 bytes)
  desktop.py element POSITION.qxx NAME
                                prints a child of the root ("input", "exports") as XML, for comparisons
  desktop.py input POSITION.qxx NAME DESC UNIT VALUE
                                adds an input value to the document part, as ticking "Eingabe" in the formula
                                overview does
"""
import base64
import ctypes
import sys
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


def bind(names):
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("desktop.py: no display")
    low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    mapping = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    free = [low.value + k for k in range(count)
            if all(mapping[k * per.value + j] == 0 for j in range(per.value))]
    x.XFree(mapping)
    if len(free) < len(names):
        sys.exit("desktop.py: no free keycodes left")
    for name, code in zip(names, reversed(free)):
        sym = x.XStringToKeysym(name.encode())
        if not sym:
            sys.exit("desktop.py: no key symbol %s" % name)
        syms = (ctypes.c_ulong * 2)(sym, sym)
        x.XChangeKeyboardMapping(display, code, 2, syms, 1)
    x.XSync(display, 0)
    x.XCloseDisplay(display)


def text(path):
    root = ET.parse(path).getroot()
    part = root.find("input/Quvo")
    if part is None:
        sys.exit("desktop.py: %s has no document part" % path)
    data = part.get("{urn:quvo:qxdom:binary}rtfData")
    if data is None:
        sys.exit("desktop.py: %s has no stored text" % path)
    sys.stdout.buffer.write(base64.b64decode(data))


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
    elif command == "text" and len(sys.argv) == 3:
        text(sys.argv[2])
    elif command == "element" and len(sys.argv) == 4:
        element(sys.argv[2], sys.argv[3])
    elif command == "input" and len(sys.argv) == 7:
        add_input(*sys.argv[2:])
    else:
        sys.exit(__doc__)
