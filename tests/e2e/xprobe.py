#!/usr/bin/env python3
"""What the end-to-end test needs from the X server that xdotool does not do, through Xlib
itself (ctypes, no extra packages):

  xprobe.py pixel X Y                  prints the root window's pixel at X,Y as RRGGBB
  xprobe.py wait-pixel X Y RRGGBB SECS waits until that pixel shows; exit 1 on timeout
  xprobe.py digest X Y W H             prints a short hash of a rectangle's pixels
  xprobe.py close WINDOW               asks the window to close as a desktop's close box does
                                       (WM_DELETE_WINDOW), exit 1 when it does not speak it
"""
import ctypes
import ctypes.util
import sys
import time

ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XGetWMProtocols.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                  ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                  ctypes.POINTER(ctypes.c_int)]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def pixel(x, dpy, px, py):
    img = x.XGetImage(dpy, x.XDefaultRootWindow(dpy), px, py, 1, 1, ALL_PLANES, ZPIXMAP)
    if not img:
        raise SystemExit(f"xprobe: cannot read the pixel at {px},{py}")
    im = img.contents
    if im.bits_per_pixel != 32:
        raise SystemExit(f"xprobe: {im.bits_per_pixel}-bit screen, 32 expected")
    d = im.data
    value = d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24 if im.byte_order == 0 else \
        d[3] | d[2] << 8 | d[1] << 16 | d[0] << 24
    im.destroy_image(ctypes.addressof(im))
    return value & 0xFFFFFF


def digest(x, dpy, px, py, w, h):
    """A short hash of the pixels of a screen rectangle, to tell whether it changed."""
    import hashlib
    img = x.XGetImage(dpy, x.XDefaultRootWindow(dpy), px, py, w, h, ALL_PLANES, ZPIXMAP)
    if not img:
        raise SystemExit(f"xprobe: cannot read {w}x{h} at {px},{py}")
    im = img.contents
    data = ctypes.string_at(im.data, im.bytes_per_line * h)
    im.destroy_image(ctypes.addressof(im))
    return hashlib.sha1(data).hexdigest()[:16]


def close(x, dpy, window):
    protocols = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    delete = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    atoms = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_int()
    spoken = False
    if x.XGetWMProtocols(dpy, window, ctypes.byref(atoms), ctypes.byref(count)):
        spoken = any(atoms[i] == delete for i in range(count.value))
        x.XFree(atoms)
    if not spoken:
        raise SystemExit(f"xprobe: window {window:#x} does not take WM_DELETE_WINDOW")
    ev = XEvent()
    ev.xclient.type = CLIENT_MESSAGE
    ev.xclient.window = window
    ev.xclient.message_type = protocols
    ev.xclient.format = 32
    ev.xclient.l[0] = delete
    x.XSendEvent(dpy, window, 0, NO_EVENT_MASK, ctypes.byref(ev))
    x.XFlush(dpy)


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    x = load_xlib()
    dpy = x.XOpenDisplay(None)
    if not dpy:
        raise SystemExit("xprobe: cannot open the display")
    cmd = argv[1]
    if cmd == "pixel" and len(argv) == 4:
        print(f"{pixel(x, dpy, int(argv[2]), int(argv[3])):06X}")
    elif cmd == "wait-pixel" and len(argv) == 6:
        want = int(argv[4], 16)
        end = time.monotonic() + float(argv[5])
        while True:
            got = pixel(x, dpy, int(argv[2]), int(argv[3]))
            if got == want:
                break
            if time.monotonic() > end:
                print(f"xprobe: pixel {argv[2]},{argv[3]} is {got:06X}, not {want:06X}",
                      file=sys.stderr)
                return 1
            time.sleep(0.02)
    elif cmd == "digest" and len(argv) == 6:
        print(digest(x, dpy, *(int(a) for a in argv[2:6])))
    elif cmd == "close" and len(argv) == 3:
        close(x, dpy, int(argv[2], 0))
    else:
        raise SystemExit(__doc__)
    x.XCloseDisplay(dpy)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
