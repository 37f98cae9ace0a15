# The screen of an Xvfb started with -fbdir (an XWD file, 32 bits a pixel) as a PNG, with no other tool.
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, ncolors = h[0], h[19]
width, height, bpl, bpp = h[4], h[5], h[12], h[11]
off = header_size + ncolors * 12
rows = []
for y in range(height):
    row = data[off + y * bpl: off + y * bpl + width * 4]
    out = bytearray(b'\0')
    for x in range(width):
        b, g, r = row[x*4], row[x*4+1], row[x*4+2]
        out += bytes((r, g, b))
    rows.append(bytes(out))
raw = b''.join(rows)
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
