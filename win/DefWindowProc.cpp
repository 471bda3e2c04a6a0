// What a window does with a message it leaves to the system.
#include "win/MenuInternal.h"
#include "win/NonClient.h"
#include "win/WindowSystemInternal.h"

namespace qx {

using Internal::StateOf;

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

CursorShape CursorForHit(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return CursorShape::SizeWE;
    case HTTOP:
    case HTBOTTOM: return CursorShape::SizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return CursorShape::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return CursorShape::SizeNESW;
    default: return CursorShape::Arrow;
    }
}

// Alt pressed and released with no other key between enters the menu bar, as F10 does.
bool AltAlone = false;

// Relies on the edge and corner codes being numbered without gaps from HTLEFT to HTBOTTOMRIGHT.
bool IsSizingHit(LRESULT hit) {
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
}

} // namespace

// A stale handle gets 0. Frame clicks and menu keys are mostly turned into WM_SYSCOMMAND and sent,
// not acted on at once, so that the window's own procedure sees the command before the default
// below carries it out.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WindowSystem& ws = WS();
    Window* w = ws.Find(h);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return 1;
    // The point comes in screen coordinates and is tested in the window's own. A minimized window
    // is caption all over.
    case WM_NCHITTEST: {
        TPoint o = Internal::WindowOriginOnScreen(h);
        if (w->Minimized) return HTCAPTION;
        return NonClient::HitTest(*w, {GET_X_LPARAM(lp) - o.X, GET_Y_LPARAM(lp) - o.Y});
    }
    case WM_NCPAINT: {
        if (NonClientInsets(w->Style, w->ExStyle) == TRect{} || w->Minimized) return 0;
        HDC dc = GetWindowDC(h);
        // The client area, moved to the device context's coordinates, is cut from the clip so that
        // painting the frame cannot touch client pixels. A child's frame is drawn active when its
        // top-level window is the active one.
        Region client(Offset(ClientAreaInWindow(*w), dc->Origin().X, dc->Origin().Y));
        Region clip = dc->ClipRegion();
        clip.Subtract(client);
        dc->SetClipRegion(clip);
        NonClient::Paint(*w, *dc, Internal::TopLevelOf(h) == StateOf(ws).FActive);
        ReleaseDC(h, dc);
        return 0;
    }
    // Only a top-level window's frame is redrawn here; a minimized one also needs its icon's cell
    // on the screen redrawn.
    case WM_NCACTIVATE:
        if (!w->Parent) {
            Internal::InvalidateFrame(h);
            if (w->Minimized) ws.InvalidateScreen(Internal::IconCell(h));
        }
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, ps);
        EndPaint(h, ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // 0 tells the sender that nothing was erased, as the class has no background.
        if (!w->Class->Background) return 0;
        HDC dc = reinterpret_cast<HDC>(wp);
        dc->FillRect(dc->ClipBox(), *w->Class->Background);
        return 1;
    }
    case WM_SETCURSOR: {
        // The cast keeps the sign of negative hit codes.
        int hit = std::int16_t(LOWORD(lp));
        // The parent is asked first, and its default asks its own parent, so the outermost window
        // that answers nonzero decides the cursor.
        if (w->Parent && SendMessage(w->Parent, WM_SETCURSOR, wp, lp)) return 1;
        if (hit == HTCLIENT)
            SetCursor(w->Class->Cursor);
        else
            SetCursor(CursorForHit(hit));
        return 1;
    }
    case WM_MOUSEACTIVATE:
        if (w->Parent) {
            LRESULT r = SendMessage(w->Parent, WM_MOUSEACTIVATE, wp, lp);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(LPARAM(wp)) != WA_INACTIVE && !w->Minimized) {
            // Focus already on this window or on one inside it is left alone.
            HWND f = GetFocus();
            if (!f || (f != h && !IsChild(h, f))) SetFocus(h);
        }
        return 0;
    // The caption, the edges and the menus act on the press; the minimize and maximize boxes wait
    // for WM_NCLBUTTONUP.
    case WM_NCLBUTTONDOWN: {
        LRESULT hit = LRESULT(wp);
        if (w->Minimized) {
            ShowWindow(h, SW_RESTORE);
            return 0;
        }
        if (hit == HTCAPTION || IsSizingHit(hit))
            Internal::BeginFrameTrack(h, hit);
        else if (hit == HTSYSMENU)
            Internal::ShowSystemMenu(h);
        else if (hit == HTMENU)
            SendMessage(h, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
        return 0;
    }
    case WM_NCLBUTTONUP: {
        LRESULT hit = LRESULT(wp);
        if (hit == HTMINBUTTON)
            SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, lp);
        else if (hit == HTMAXBUTTON)
            SendMessage(h, WM_SYSCOMMAND, w->Maximized ? SC_RESTORE : SC_MAXIMIZE, lp);
        return 0;
    }
    case WM_NCLBUTTONDBLCLK: {
        LRESULT hit = LRESULT(wp);
        if (w->Minimized)
            ShowWindow(h, SW_RESTORE);
        else if (hit == HTSYSMENU) {
            // The first click of the pair opened the system menu, so it is closed before the
            // window is.
            Internal::CloseSystemMenu();
            SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (hit == HTCAPTION && (w->Style & WS_MAXIMIZEBOX))
            SendMessage(h, WM_SYSCOMMAND, w->Maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Another system key pressed while Alt is down clears the flag: after Alt, F the release
        // of Alt opens nothing.
        AltAlone = wp == VK_MENU;
        if (wp == VK_F10) SendMessage(Internal::TopLevelOf(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
        // F10 arrives as a system key without Alt too, so this message alone does not prove that
        // Alt is held; the bit in lParam does.
        if (wp == VK_F4 && (lp & KF_ALTDOWN_LPARAM)) {
            HWND top = Internal::TopLevelOf(h);
            SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wp == VK_SPACE && (lp & KF_ALTDOWN_LPARAM)) {
            SendMessage(Internal::TopLevelOf(h), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        }
        return 0;
    case WM_SYSKEYUP:
        if (wp == VK_MENU && AltAlone) {
            AltAlone = false;
            SendMessage(Internal::TopLevelOf(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    // Alt+F comes here as 'f' and travels in lParam to the search for a mnemonic. Control
    // characters lie below the space and are dropped.
    case WM_SYSCHAR:
        // Alt+Space opened the system menu at its key press already.
        if (wp > ' ') SendMessage(Internal::TopLevelOf(h), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wp));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are reserved in this message, so 0xF093 counts as SC_MOUSEMENU,
        // 0xF090.
        switch (wp & 0xFFF0) {
        case SC_CLOSE: SendMessage(h, WM_CLOSE); return 0;
        case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(h, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
        case SC_KEYMENU:
            // A space means the system menu, 0 the bar's first title, and another character the
            // title with that mnemonic.
            if (lp == ' ' && (w->Style & WS_SYSMENU))
                Internal::ShowSystemMenu(h);
            else if (lp != ' ')
                Internal::TrackMenuBar(h, SC_KEYMENU, lp);
            return 0;
        case SC_MOUSEMENU: Internal::TrackMenuBar(h, SC_MOUSEMENU, lp); return 0;
        case SC_MOVE: Internal::BeginFrameTrack(h, HTCAPTION); return 0;
        case SC_SIZE:
            // A command names no edge, so the bottom right corner is the one that follows the
            // mouse.
            if (w->Style & WS_THICKFRAME) Internal::BeginFrameTrack(h, HTBOTTOMRIGHT);
            return 0;
        default: return 0;
        }
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_CANCELMODE:
        // A menu loop that runs for this window sees the capture gone and ends.
        if (StateOf(ws).FCapture == h) ReleaseCapture();
        return 0;
    case WM_GETDLGCODE: return 0;
    default: return 0;
    }
}

} // namespace qx
