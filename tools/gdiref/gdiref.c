/* Reference drawings of the Win32 GDI: runs a table of drawing cases (cases.txt, the same file
   the canvas's golden test replays) into memory DCs on DIB sections and writes each case as
   NAME.bmp and every measurement as a line of metrics.txt. Built with mingw-w64, run under
   Wine by make-references.sh.

   usage: gdiref CASES.txt OUTDIR */

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Words beyond this number are dropped by tokenize, which keeps main's token array and the point
   array in run within bounds. */
#define MAX_TOKENS 40
/* A line with its newline must fit in 1023 characters, since fgets would hand over the rest as a
   further line. */
#define MAX_LINE 1024

static FILE* metricsOut;
static char caseName[128];
static int caseW, caseH;
static HDC canvasDC, sourceDC;
static HBITMAP canvasBmp, sourceBmp;
/* The bitmaps the DCs were created with. They are selected back before ours are deleted, because
   GDI does not delete a bitmap that is still selected. */
static HGDIOBJ canvasOld, sourceOld;
/* Points into the memory of the DIB section, so it is valid only as long as canvasBmp. Pixels are
   0xRRGGBB, top row first, without padding between rows. */
static DWORD* canvasBits;
static DWORD* sourceBits;
static int sourceW, sourceH;
/* The font, pen and brush created for the current case and owned here; NULL as long as the case
   has created none and uses the stock objects. */
static HFONT font;
static HPEN pen;
static HBRUSH brush;
static int lineNo;
static const char* outDir;

/* Ends the program, so callers carry on without an error path. The picture of the case in progress
   is not written. */
static void fail(const char* what) {
    fprintf(stderr, "line %d: %s\n", lineNo, what);
    exit(1);
}

/* Splits a line into words; "quoted text" is one word, without its quotes. */
static int tokenize(char* line, char** tok) {
    /* Works in place: the ends of words are overwritten with zeros and tok points into the line,
       so the words last only until the next line is read. */
    int n = 0;
    char* p = line;
    while (*p && n < MAX_TOKENS) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        /* A '#' starts a comment only where a word would begin; inside a word or a quoted text it
           is an ordinary character. */
        if (!*p || *p == '#') break;
        if (*p == '"') {
            tok[n++] = ++p;
            while (*p && *p != '"')
                ++p;
            /* The closing quote becomes the terminator, so "" gives an empty word and not a
               missing one. */
            if (!*p) fail("unterminated string");
            *p++ = 0;
            continue;
        }
        tok[n++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
        /* The last word may end at the line's own terminator, which must not be stepped over. */
        if (*p) *p++ = 0;
    }
    return n;
}

/* Base 10 is fixed, so leading zeros do not mean octal; a word that is no number counts as 0. */
static int num(const char* s) {
    return (int)strtol(s, NULL, 10);
}

/* RRGGBB as text to a COLORREF. */
static COLORREF rgb(const char* s) {
    /* A COLORREF has red in its lowest byte while the text has it first: FF8000 becomes 0x0080FF. */
    unsigned long v = strtoul(s, NULL, 16);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

/* At 32 bits a row needs no padding, so pixel (x, y) is bits[y * w + x]. The caller owns the
   bitmap and must check for NULL. */
static HBITMAP dib(HDC dc, int w, int h, DWORD** bits) {
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; /* top-down */
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void**)bits, NULL, 0);
}

/* Source pictures of the stretch cases; the golden test builds the same ones. Pixels are
   0xRRGGBB. */
static DWORD sourcePixel(const char* kind, int x, int y, int w, int h) {
    /* Red depends only on the column and green only on the row. Both multipliers are odd, so
       neither repeats within 256 steps and a stretched pixel tells where it came from. Pixel (1,0)
       is 0x3A051D. */
    if (!strcmp(kind, "grid"))
        return (DWORD)(((x * 41 + 17) & 0xFF) << 16 | ((y * 67 + 5) & 0xFF) << 8 |
                       (((x ^ y) * 29) & 0xFF));
    if (!strcmp(kind, "bars")) /* black on white: every third column, every fourth row */
        return (x % 3 == 0 || y % 4 == 1) ? 0x000000 : 0xFFFFFF;
    if (!strcmp(kind, "dots")) /* white on black */
        return (x % 3 == 1 && y % 2 == 0) ? 0xFFFFFF : 0x000000;
    if (!strcmp(kind, "frame")) { /* a red border round a light picture with a dark figure */
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0xFF0000;
        /* At 30 x 24 the figure covers columns 11 to 19 and rows 7 to 17. A picture narrower than
           6 or lower than 4 has none, as the limit rounds down to 0. */
        if (abs(x - w / 2) < w / 6 && abs(y - h / 2) < h / 4) return 0x202020;
        return 0xF0F0E0;
    }
    fail("unknown source kind");
    return 0;
}

/* The source does not belong to a case: endCase leaves it alone, so it serves later cases until
   the next `source` replaces it. The DC is made once and kept; only its bitmap changes. */
static void newSource(const char* kind, int w, int h) {
    if (sourceDC) {
        SelectObject(sourceDC, sourceOld);
        DeleteObject(sourceBmp);
    } else {
        sourceDC = CreateCompatibleDC(NULL);
    }
    sourceBmp = dib(sourceDC, w, h, &sourceBits);
    if (!sourceBmp) fail("no source bitmap");
    sourceOld = SelectObject(sourceDC, sourceBmp);
    sourceW = w;
    sourceH = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sourceBits[y * w + x] = sourcePixel(kind, x, y, w, h);
}

/* Bytes go out lowest first, as BMP wants them, whatever the byte order of the machine. */
static void putU16(FILE* f, unsigned v) {
    fputc(v & 0xFF, f);
    fputc((v >> 8) & 0xFF, f);
}
static void putU32(FILE* f, unsigned long v) {
    putU16(f, v & 0xFFFF);
    putU16(f, (v >> 16) & 0xFFFF);
}

static int cmpPixel(const void* a, const void* b) {
    DWORD x = *(const DWORD*)a, y = *(const DWORD*)b;
    return x < y ? -1 : x > y;
}

/* The canvas as a bottom-up BMP with the fewest bits that hold its colours (sorted palette). */
static void writeBmp(void) {
    /* Collects the colours first, because their number decides the bit depth, and with it the row
       length and the offset written in the header. */
    static DWORD palette[256];
    int colours = 0;
    for (int i = 0; i < caseW * caseH && colours <= 256; ++i) {
        /* The top byte is no part of the colour and is masked here and in the row loop alike, so
           that the later palette search finds the same values. */
        DWORD p = canvasBits[i] & 0xFFFFFF;
        int k;
        for (k = 0; k < colours && palette[k] != p; ++k)
            ;
        if (k == colours) {
            if (colours == 256) {
                /* 257 stands for "too many" and selects 24 bits without a palette; exactly 256
                   colours still fit in 8 bits. */
                colours = 257;
                break;
            }
            palette[colours++] = p;
        }
    }
    int bpp = colours <= 2 ? 1 : colours <= 16 ? 4 : colours <= 256 ? 8 : 24;
    /* Sorting makes the palette independent of where a colour first appears in the picture. It has
       to happen before the rows are written, since they store palette positions. */
    if (bpp < 24) qsort(palette, (size_t)colours, sizeof palette[0], cmpPixel);
    /* The table is written at full size for the bit depth: 3 colours take 4 bits and 16 entries,
       13 of them zero, while the header's colour count says 3. */
    int entries = bpp < 24 ? 1 << bpp : 0;
    /* Rows are padded to whole groups of 4 bytes: 50 pixels at 4 bits are 200 bits, which gives 7
       groups or 28 bytes. */
    unsigned long stride = ((unsigned long)caseW * bpp + 31) / 32 * 4;
    /* File header, info header and palette come before the pixels; at 4 bits that is 14 + 40 + 64
       = 118. */
    unsigned long offset = 14 + 40 + 4ul * entries;
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s/%s.bmp", outDir, caseName);
    FILE* f = fopen(path, "wb");
    if (!f) fail("cannot write the picture");
    fputc('B', f);
    fputc('M', f);
    putU32(f, offset + stride * caseH);
    putU32(f, 0);
    putU32(f, offset);
    putU32(f, 40);
    putU32(f, caseW);
    putU32(f, caseH);
    putU16(f, 1);
    putU16(f, bpp);
    putU32(f, 0);
    putU32(f, stride * caseH);
    putU32(f, 3780);
    putU32(f, 3780);
    putU32(f, bpp < 24 ? colours : 0);
    putU32(f, 0);
    for (int i = 0; i < entries; ++i)
        putU32(f, i < colours ? palette[i] : 0);
    unsigned char* row = calloc(stride, 1);
    for (int y = caseH - 1; y >= 0; --y) {
        /* Palette positions are OR-ed into the row, so bits left from the row before would spoil
           them; this also zeroes the padding. */
        memset(row, 0, stride);
        for (int x = 0; x < caseW; ++x) {
            DWORD p = canvasBits[y * caseW + x] & 0xFFFFFF;
            if (bpp == 24) {
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = (p >> 16) & 0xFF;
                continue;
            }
            int k = 0;
            /* Needs no bound, because every colour of the canvas was collected above and nothing
               has drawn since. */
            while (palette[k] != p)
                ++k;
            int bit = x * bpp;
            /* The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
               0; at 1 bit, x = 10 goes into byte 1 with a shift of 5. */
            row[bit / 8] |= (unsigned char)(k << (8 - bpp - bit % 8));
        }
        fwrite(row, 1, stride, f);
    }
    free(row);
    fclose(f);
}

static void endCase(void) {
    /* Lets newCase call this before the first case, when there is nothing to write. */
    if (!canvasDC) return;
    /* GDI may hold drawing calls back in a batch; they must reach the bitmap before writeBmp reads
       its memory directly. */
    GdiFlush();
    writeBmp();
    SelectObject(canvasDC, canvasOld);
    DeleteObject(canvasBmp);
    DeleteDC(canvasDC);
    canvasDC = NULL;
    /* The DC that had these selected is gone by now, so they can be deleted. Clearing the pointers
       keeps the next case from deleting them again. */
    if (font) DeleteObject(font);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
    font = NULL;
    pen = NULL;
    brush = NULL;
}

static void newCase(const char* name, int w, int h) {
    /* Must come first: writeBmp still needs the name and size of the case that is ending. */
    endCase();
    snprintf(caseName, sizeof caseName, "%s", name);
    caseW = w;
    caseH = h;
    /* A fresh DC for each case also brings the mix mode, stretch mode, text colours and character
       spacing back to their defaults. */
    canvasDC = CreateCompatibleDC(NULL);
    canvasBmp = dib(canvasDC, w, h, &canvasBits);
    if (!canvasBmp) fail("no canvas bitmap");
    canvasOld = SelectObject(canvasDC, canvasBmp);
    for (int i = 0; i < w * h; ++i)
        canvasBits[i] = 0xFFFFFF;
    /* Stock objects are not ours to delete, so pen, brush and font stay NULL here. */
    SelectObject(canvasDC, GetStockObject(BLACK_PEN));
    SelectObject(canvasDC, GetStockObject(WHITE_BRUSH));
    SelectObject(canvasDC, GetStockObject(SYSTEM_FONT));
}

static void setPen(HPEN p) {
    /* The new pen is selected before the old one is deleted, so that the DC never holds a deleted
       pen. setBrush keeps the same order. */
    SelectObject(canvasDC, p);
    if (pen) DeleteObject(pen);
    pen = p;
}

static void setBrush(HBRUSH b) {
    SelectObject(canvasDC, b);
    if (brush) DeleteObject(brush);
    brush = b;
}

static unsigned drawFlags(const char* s) {
    static const struct {
        const char* name;
        unsigned flag;
    } names[] = {{"left", DT_LEFT},         {"center", DT_CENTER},
                 {"right", DT_RIGHT},       {"vcenter", DT_VCENTER},
                 {"bottom", DT_BOTTOM},     {"wordbreak", DT_WORDBREAK},
                 {"singleline", DT_SINGLELINE}, {"noprefix", DT_NOPREFIX}};
    unsigned flags = 0;
    char buf[256];
    /* strtok writes into its text, so it gets a copy. The words are joined by bars, as in
       center|vcenter|singleline. */
    snprintf(buf, sizeof buf, "%s", s);
    for (char* w = strtok(buf, "|"); w; w = strtok(NULL, "|")) {
        size_t k;
        for (k = 0; k < sizeof names / sizeof names[0] && strcmp(names[k].name, w); ++k)
            ;
        if (k == sizeof names / sizeof names[0]) fail("unknown DrawText flag");
        flags |= names[k].flag;
    }
    return flags;
}

static int penStyle(const char* s) {
    if (!strcmp(s, "solid")) return PS_SOLID;
    if (!strcmp(s, "dash")) return PS_DASH;
    if (!strcmp(s, "dot")) return PS_DOT;
    if (!strcmp(s, "dashdot")) return PS_DASHDOT;
    if (!strcmp(s, "null")) return PS_NULL;
    if (!strcmp(s, "insideframe")) return PS_INSIDEFRAME;
    fail("unknown pen style");
    return 0;
}

/* n counts the command word too, so need(n, 5) asks for four arguments. */
static void need(int n, int want) {
    if (n < want) fail("too few arguments");
    if (!canvasDC) fail("no case yet");
}

/* Carries out one command on the current canvas. Pens, fonts, modes and colours stay in force for
   the commands after it until the case ends. */
static void run(char** t, int n) {
    const char* c = t[0];
    if (!strcmp(c, "case")) {
        /* need would not do here, as it insists on a canvas that the first `case` has yet to
           create. */
        if (n < 4) fail("too few arguments");
        newCase(t[1], num(t[2]), num(t[3]));
    } else if (!strcmp(c, "pen")) {
        need(n, 3);
        setPen(CreatePen(n > 3 ? penStyle(t[3]) : PS_SOLID, num(t[1]), rgb(t[2])));
    } else if (!strcmp(c, "brush")) {
        need(n, 2);
        setBrush(CreateSolidBrush(rgb(t[1])));
    } else if (!strcmp(c, "nobrush")) {
        need(n, 1);
        /* `brush` keeps the brush selected before, which is deleted by the next setBrush or at the
           end of the case. */
        SelectObject(canvasDC, GetStockObject(NULL_BRUSH));
    } else if (!strcmp(c, "line")) {
        need(n, 5);
        MoveToEx(canvasDC, num(t[1]), num(t[2]), NULL);
        LineTo(canvasDC, num(t[3]), num(t[4]));
    } else if (!strcmp(c, "rop2")) {
        need(n, 2);
        /* 0 can mark an unknown word because the GDI's mix modes start at 1. */
        int m = !strcmp(t[1], "copy")     ? R2_COPYPEN
                : !strcmp(t[1], "xor")    ? R2_XORPEN
                : !strcmp(t[1], "notxor") ? R2_NOTXORPEN
                : !strcmp(t[1], "not")    ? R2_NOT
                                          : 0;
        if (!m) fail("unknown mix mode");
        SetROP2(canvasDC, m);
    } else if (!strcmp(c, "ellipse")) {
        need(n, 5);
        Ellipse(canvasDC, num(t[1]), num(t[2]), num(t[3]), num(t[4]));
    } else if (!strcmp(c, "polygon") || !strcmp(c, "polyline")) {
        need(n, 5);
        /* 40 words less the command leave at most 19 pairs, so 20 points are enough. An odd
           coordinate at the end is ignored. */
        POINT pts[MAX_TOKENS / 2];
        int count = 0;
        for (int i = 1; i + 1 < n; i += 2)
            pts[count++] = (POINT){num(t[i]), num(t[i + 1])};
        if (!strcmp(c, "polygon"))
            Polygon(canvasDC, pts, count);
        else
            Polyline(canvasDC, pts, count);
    } else if (!strcmp(c, "rect")) {
        need(n, 5);
        Rectangle(canvasDC, num(t[1]), num(t[2]), num(t[3]), num(t[4]));
    } else if (!strcmp(c, "fill")) {
        need(n, 6);
        RECT r = {num(t[1]), num(t[2]), num(t[3]), num(t[4])};
        /* FillRect takes its own brush, so the one selected for the case is not disturbed. */
        HBRUSH b = CreateSolidBrush(rgb(t[5]));
        FillRect(canvasDC, &r, b);
        DeleteObject(b);
    } else if (!strcmp(c, "source")) {
        need(n, 4);
        newSource(t[1], num(t[2]), num(t[3]));
    } else if (!strcmp(c, "mode")) {
        need(n, 2);
        int m = !strcmp(t[1], "BLACKONWHITE")   ? BLACKONWHITE
                : !strcmp(t[1], "WHITEONBLACK") ? WHITEONBLACK
                : !strcmp(t[1], "COLORONCOLOR") ? COLORONCOLOR
                                                : 0;
        if (!m) fail("unknown stretch mode");
        /* StretchBlt goes by the mode of the destination, hence it is set on the canvas and not on
           the source. */
        SetStretchBltMode(canvasDC, m);
    } else if (!strcmp(c, "stretch")) {
        need(n, 9);
        if (!sourceDC) fail("no source");
        StretchBlt(canvasDC, num(t[1]), num(t[2]), num(t[3]), num(t[4]), sourceDC, num(t[5]),
                   num(t[6]), num(t[7]), num(t[8]), SRCCOPY);
    } else if (!strcmp(c, "font")) {
        need(n, 3);
        int bold = 0, italic = 0;
        for (int i = 3; i < n; ++i) {
            if (!strcmp(t[i], "bold")) bold = 1;
            if (!strcmp(t[i], "italic")) italic = 1;
        }
        HFONT f = CreateFontA(num(t[2]), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0,
                              ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              NONANTIALIASED_QUALITY, DEFAULT_PITCH, t[1]);
        SelectObject(canvasDC, f);
        if (font) DeleteObject(font);
        font = f;
        char face[LF_FACESIZE];
        /* GDI substitutes another font when it lacks the face asked for. That is only reported,
           and the case goes on with the substitute. */
        GetTextFaceA(canvasDC, sizeof face, face);
        if (strcmp(face, t[1]))
            fprintf(stderr, "%s: asked for %s, got %s\n", caseName, t[1], face);
    } else if (!strcmp(c, "extra")) {
        need(n, 2);
        SetTextCharacterExtra(canvasDC, num(t[1]));
    } else if (!strcmp(c, "color")) {
        need(n, 2);
        SetTextColor(canvasDC, rgb(t[1]));
    } else if (!strcmp(c, "bkcolor")) {
        need(n, 2);
        SetBkColor(canvasDC, rgb(t[1]));
    } else if (!strcmp(c, "transparent")) {
        need(n, 1);
        SetBkMode(canvasDC, TRANSPARENT);
    } else if (!strcmp(c, "text")) {
        need(n, 4);
        TextOutA(canvasDC, num(t[1]), num(t[2]), t[3], (int)strlen(t[3]));
    } else if (!strcmp(c, "draw") || !strcmp(c, "calc")) {
        need(n, 7);
        RECT r = {num(t[1]), num(t[2]), num(t[3]), num(t[4])};
        /* With DT_CALCRECT nothing is drawn; DrawTextA changes r to the size the text needs, which
           is then written to the metrics. */
        unsigned flags = drawFlags(t[5]) | (!strcmp(c, "calc") ? DT_CALCRECT : 0);
        int h = DrawTextA(canvasDC, t[6], -1, &r, flags);
        if (!strcmp(c, "calc"))
            fprintf(metricsOut, "%s calc \"%s\" %ld %ld %ld %ld %d\n", caseName, t[6], r.left,
                    r.top, r.right, r.bottom, h);
    } else if (!strcmp(c, "extent")) {
        need(n, 2);
        SIZE s;
        GetTextExtentPoint32A(canvasDC, t[1], (int)strlen(t[1]), &s);
        fprintf(metricsOut, "%s extent \"%s\" %ld %ld\n", caseName, t[1], s.cx, s.cy);
    } else if (!strcmp(c, "metrics")) {
        need(n, 1);
        TEXTMETRICA tm;
        GetTextMetricsA(canvasDC, &tm);
        fprintf(metricsOut,
                "%s metrics height=%ld ascent=%ld descent=%ld internal=%ld external=%ld "
                "ave=%ld max=%ld overhang=%ld\n",
                caseName, tm.tmHeight, tm.tmAscent, tm.tmDescent, tm.tmInternalLeading,
                tm.tmExternalLeading, tm.tmAveCharWidth, tm.tmMaxCharWidth, tm.tmOverhang);
    } else {
        fail("unknown command");
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gdiref CASES.txt OUTDIR\n");
        return 2;
    }
    outDir = argv[2];
    FILE* in = fopen(argv[1], "r");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s/metrics.txt", outDir);
    /* The folder must exist already, since fopen does not create it. */
    metricsOut = fopen(path, "w");
    if (!metricsOut) {
        fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    char line[MAX_LINE];
    char* tok[MAX_TOKENS];
    while (fgets(line, sizeof line, in)) {
        /* Counted before the line is split, so that a message from tokenize names the right line;
           blank and comment lines count too. */
        ++lineNo;
        int n = tokenize(line, tok);
        if (n) run(tok, n);
    }
    /* A case is otherwise written only when the next one begins, so the last needs this call. */
    endCase();
    fclose(metricsOut);
    fclose(in);
    return 0;
}
