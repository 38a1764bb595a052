"""A typing tool's way of typing a letter that no key of the layout carries,
in two steps that a test can wait between.

    typing_tool.py press <keysym name>   prints the key code it pressed
    typing_tool.py release <key code>

"press" lends a spare key code (one with no symbol) the letter and presses
it; "release" takes the letter back and then lets the key go, so that the
release comes under another meaning than the press, as a tool's does when
the program reads its events late. Both go through the XTEST extension, as
a person's keys do, to the window under the pointer.
"""

import ctypes
import ctypes.util
import sys

NO_SYMBOL = 0


def open_display():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("typing_tool: no display")
    return x11, xtst, display


def spare_key_code(x11, display):
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    per_code = ctypes.c_int()
    count = high.value - low.value + 1
    symbols = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_code))
    try:
        for index in range(count):
            row = symbols[index * per_code.value:(index + 1) * per_code.value]
            if all(symbol == NO_SYMBOL for symbol in row):
                return low.value + index
    finally:
        x11.XFree(symbols)
    sys.exit("typing_tool: no spare key code")


def bind(x11, display, code, symbol):
    symbols = (ctypes.c_ulong * 1)(symbol)
    x11.XChangeKeyboardMapping(display, code, 1, symbols, 1)
    x11.XSync(display, 0)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("press", "release"):
        sys.exit(__doc__)
    x11, xtst, display = open_display()
    if sys.argv[1] == "press":
        symbol = x11.XStringToKeysym(sys.argv[2].encode())
        if symbol == NO_SYMBOL:
            sys.exit(f"typing_tool: no key symbol {sys.argv[2]!r}")
        code = spare_key_code(x11, display)
        bind(x11, display, code, symbol)
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        print(code)
    else:
        code = int(sys.argv[2])
        bind(x11, display, code, NO_SYMBOL)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
