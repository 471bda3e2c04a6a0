#!/usr/bin/env python3
"""Writes the hostile BMP fixtures (bad-*.bmp) next to this script and the fuzz seed corpus
(fuzz/corpus/bmp). Every file is tiny and made byte by byte; running it again gives the same bytes."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, '..', '..', '..', 'fuzz', 'corpus', 'bmp')


def info_header(size, w, h, bpp, comp=0, size_image=0, clr_used=0, masks=()):
    if size == 12:
        return struct.pack('<IHHHH', 12, w, h, 1, bpp)
    body = struct.pack('<IiiHHIIiiII', size, w, h, 1, bpp, comp, size_image, 3780, 3780,
                       clr_used, 0)
    if size >= 52 and masks:
        body += struct.pack('<%dI' % len(masks), *masks)
    body = body[:size] if size < len(body) else body + bytes(size - len(body))
    return body


def bmp(header, palette=b'', extra=b'', data=b'', off_bits=None, total=None):
    off = 14 + len(header) + len(extra) + len(palette)
    if off_bits is None:
        off_bits = off
    body = header + extra + palette + data
    size = 14 + len(body) if total is None else total
    return b'BM' + struct.pack('<IHHI', size, 0, 0, off_bits) + body


def quads(colors):
    return b''.join(struct.pack('<BBBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in colors)


def triples(colors):
    return b''.join(struct.pack('<BBB', c & 0xFF, (c >> 8) & 0xFF, c >> 16) for c in colors)


GRAY4 = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF]
ROW24 = bytes([0x10, 0x20, 0x30] * 4)  # 4 pixels: exactly one 12-byte row


def hostile():
    f = {}
    good24 = info_header(40, 4, 2, 24)
    f['bad-truncated-file-header.bmp'] = b'BM' + bytes(6)
    f['bad-truncated-info-header.bmp'] = bmp(good24)[:14 + 20]
    f['bad-signature.bmp'] = b'MB' + bmp(good24, data=ROW24 * 2)[2:]
    f['bad-header-size.bmp'] = bmp(struct.pack('<I', 200) + good24[4:], data=ROW24 * 2)
    # Sizes between the real ones: a 41-byte header would shift every pixel by one byte.
    for size in (20, 41):
        f['bad-header-size-%d.bmp' % size] = bmp(info_header(size, 4, 2, 24), data=ROW24 * 2)
    f['bad-offset-past-end.bmp'] = bmp(good24, data=ROW24 * 2, off_bits=100000)
    f['bad-absurd-size.bmp'] = bmp(info_header(40, 100000, 100000, 24), data=ROW24)
    # width * 4 bytes wraps to 0 in 32 bits
    f['bad-size-overflow.bmp'] = bmp(info_header(40, 0x40000000, 4, 32), data=ROW24)
    f['bad-height-int-min.bmp'] = bmp(info_header(40, 4, -0x80000000, 24), data=ROW24 * 2)
    f['bad-negative-width.bmp'] = bmp(info_header(40, -4, 2, 24), data=ROW24 * 2)
    f['bad-zero-height.bmp'] = bmp(info_header(40, 4, 0, 24), data=ROW24 * 2)
    for bpp in (0, 3, 64):
        f['bad-bpp-%d.bmp' % bpp] = bmp(info_header(40, 4, 2, bpp), data=ROW24 * 2)
    f['bad-palette-beyond-file.bmp'] = bmp(info_header(40, 4, 2, 8, clr_used=200),
                                           palette=quads(GRAY4), off_bits=0)
    f['bad-masks-not-contiguous.bmp'] = bmp(info_header(40, 2, 2, 16, comp=3),
                                            extra=struct.pack('<III', 0x0F0F, 0x00F0, 0xF000),
                                            data=bytes(8))
    f['bad-masks-wider-than-pixel.bmp'] = bmp(info_header(40, 2, 2, 16, comp=3),
                                              extra=struct.pack('<III', 0x1F800, 0x07E0, 0x1F),
                                              data=bytes(8))
    f['bad-masks-truncated.bmp'] = bmp(info_header(40, 2, 2, 16, comp=3),
                                       extra=struct.pack('<I', 0xF800))
    f['bad-bitfields-24bit.bmp'] = bmp(info_header(40, 4, 2, 24, comp=3),
                                       extra=struct.pack('<III', 0xFF0000, 0xFF00, 0xFF),
                                       data=ROW24 * 2)
    f['bad-compression-jpeg.bmp'] = bmp(info_header(40, 4, 2, 24, comp=4), data=ROW24 * 2)
    f['bad-os2-huffman.bmp'] = bmp(info_header(64, 8, 2, 1, comp=3), palette=quads([0, 0xFFFFFF]),
                                   data=bytes(8))
    f['bad-pixels-short.bmp'] = bmp(good24, data=ROW24 + ROW24[:6])
    rle8 = info_header(40, 4, 2, 8, comp=1, clr_used=4)
    f['bad-rle8-wrong-bpp.bmp'] = bmp(info_header(40, 4, 2, 4, comp=1, clr_used=4),
                                      palette=quads(GRAY4), data=bytes([4, 1, 0, 1]))
    f['bad-rle8-run-past-row.bmp'] = bmp(rle8, quads(GRAY4), data=bytes([5, 1, 0, 1]))
    f['bad-rle8-absolute-past-row.bmp'] = bmp(rle8, quads(GRAY4),
                                              data=bytes([2, 1, 0, 3, 1, 2, 3, 0, 0, 1]))
    f['bad-rle8-delta-past-image.bmp'] = bmp(rle8, quads(GRAY4), data=bytes([0, 2, 1, 5, 0, 1]))
    f['bad-rle8-write-above-image.bmp'] = bmp(rle8, quads(GRAY4),
                                              data=bytes([0, 0, 0, 0, 2, 1, 0, 1]))
    f['bad-rle8-truncated-delta.bmp'] = bmp(rle8, quads(GRAY4), data=bytes([2, 1, 0, 2, 1]))
    f['bad-rle8-truncated-absolute.bmp'] = bmp(rle8, quads(GRAY4), data=bytes([0, 4, 1, 2]))
    f['bad-rle8-top-down.bmp'] = bmp(info_header(40, 4, -2, 8, comp=1, clr_used=4),
                                     quads(GRAY4), data=bytes([4, 1, 0, 1]))
    f['bad-rle4-run-past-row.bmp'] = bmp(info_header(40, 4, 2, 4, comp=2, clr_used=4),
                                         quads(GRAY4), data=bytes([6, 0x12, 0, 1]))
    return f


def corpus():
    f = {}
    f['mono-8x2.bmp'] = bmp(info_header(40, 8, 2, 1), quads([0, 0xFFFFFF]),
                            data=bytes([0xA5, 0, 0, 0, 0x5A, 0, 0, 0]))
    f['vga4-3x2.bmp'] = bmp(info_header(40, 3, 2, 4, clr_used=4), quads(GRAY4),
                            data=bytes([0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0]))
    f['rle8-4x3.bmp'] = bmp(info_header(40, 4, 3, 8, comp=1, clr_used=4), quads(GRAY4),
                            data=bytes([2, 1, 0, 2, 1, 0, 1, 2, 0, 0, 0, 3, 3, 2, 1, 0, 0, 1]))
    f['rle4-5x2.bmp'] = bmp(info_header(40, 5, 2, 4, comp=2, clr_used=4), quads(GRAY4),
                            data=bytes([5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1]))
    f['rgb555-2x2.bmp'] = bmp(info_header(40, 2, 2, 16),
                              data=struct.pack('<HHHH', 0x7C00, 0x03E0, 0x001F, 0x7FFF))
    f['rgb565-v4-2x2.bmp'] = bmp(info_header(108, 2, 2, 16, comp=3,
                                             masks=(0xF800, 0x07E0, 0x001F, 0)),
                                 data=struct.pack('<HHHH', 0xF800, 0x07E0, 0x001F, 0xFFFF))
    f['rgb24-topdown-4x2.bmp'] = bmp(info_header(40, 4, -2, 24), data=ROW24 + bytes(range(12)))
    f['rgb32-bitfields-v5-2x1.bmp'] = bmp(info_header(124, 2, 1, 32, comp=3,
                                                      masks=(0xFF000000, 0xFF0000, 0xFF00, 0)),
                                          data=struct.pack('<II', 0x11223300, 0xAABBCC00))
    f['os2-core-4x2.bmp'] = bmp(info_header(12, 4, 2, 8), triples(GRAY4) + triples([0] * 252),
                                data=bytes([0, 1, 2, 3, 3, 2, 1, 0]))
    return f


def pictures():
    """Valid files the tests read beside the hostile ones."""
    f = {}
    # 122 bytes that claim 32768 x 2048 pixels: a few runs, then the end of the bitmap.
    data = bytes([255, 1, 255, 2, 0, 0, 100, 3, 0, 2, 0, 255, 255, 1, 0, 1])
    data += bytes(122 - 14 - 40 - 16 - len(data) - 2) + bytes([0, 1])
    f['rle8-claims-32768x2048.bmp'] = bmp(info_header(40, 32768, 2048, 8, comp=1, clr_used=4),
                                         quads(GRAY4), data=data)
    return f


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    write_all(HERE, hostile())
    write_all(HERE, pictures())
    write_all(os.path.normpath(CORPUS), corpus())
