package com.quorsoft.TestImageEffects;

import java.util.Arrays;

/**
 * Calls the shape-effect methods and the size queries of ImageEffects through the virtual machine:
 * the pixels and offsets they produce on a small shape, how the two-array methods treat their
 * destination (short, long, the same array as the source, no new image) and null arrays, and the
 * worked values of the size queries, and the destination sizes that the class states as formulas
 * over them. Pixels are compared by a hash of all output words, taken
 * from the native flat functions on the same shape; a mismatch prints the words. Prints each
 * failure and exits with 1 when there was any.
 */
public final class ShapeEffectsTest {
    private static int failures = 0;

    private static void check(boolean condition, String label) {
        if (!condition) {
            failures++;
            System.out.println("FAILED: " + label);
        }
    }

    private static void expectEquals(long expected, long actual, String label) {
        if (expected != actual) {
            failures++;
            System.out.println("FAILED: " + label + ": got " + actual + ", expected " + expected);
        }
    }

    private static String hex(int[] words, int from, int to) {
        StringBuilder text = new StringBuilder("{");
        for (int i = from; i < to; i++)
            text.append(i == from ? "" : ", ").append(String.format("0x%08X", words[i]));
        return text.append("}").toString();
    }

    /** FNV-1a over the first `count` words. */
    private static int hash(int[] words, int count) {
        int h = 0x811C9DC5;
        for (int i = 0; i < count; i++) {
            h ^= words[i];
            h *= 16777619;
        }
        return h;
    }

    private static void expectHash(int expected, int[] words, int count, String label) {
        int actual = hash(words, count);
        if (actual != expected) {
            failures++;
            System.out.println(String.format("FAILED: %s: hash 0x%08X, expected 0x%08X; words %s",
                    label, actual, expected, hex(words, 0, count)));
        }
    }

    private static void expectOffset(int x, int y, int[] offset, String label) {
        if (offset == null || offset.length != 2 || offset[0] != x || offset[1] != y) {
            failures++;
            System.out.println("FAILED: " + label + ": offset "
                    + (offset == null ? "null" : Arrays.toString(offset)) + ", expected [" + x
                    + ", " + y + "]");
        }
    }

    private static void expectNullPointer(Runnable call, String label) {
        try {
            call.run();
            check(false, label + ": no NullPointerException");
        } catch (NullPointerException expected) {
            // refused before any element was touched
        }
    }

    // A 32 x 20 ellipse: opaque inside, half transparent in its rim, with a colour ramp.
    static final int W = 32, H = 20;

    static int[] shape() {
        int[] pixels = new int[W * H];
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int dx = 2 * x - 31, dy = 2 * y - 19, q = 361 * dx * dx + 961 * dy * dy;
                int a = q < 208152 ? 255 : q < 346921 ? 128 : 0;
                pixels[y * W + x] = a == 0 ? 0 : a << 24 | (x * 8) << 16 | (y * 12) << 8 | 0xC0;
            }
        return pixels;
    }

    private static void inPlace() {
        expectHash(0xD35B1FC5, shape(), W * H, "the shape");

        int[] pixels = shape();
        check(ImageEffects.SoftEdge(pixels, W, H, 2.0f, 1.0f, 1.0f) == pixels,
                "SoftEdge returns its array");
        expectHash(0x055B1FC5, pixels, W * H, "SoftEdge");

        int[][] bevels = {{1, 0xB036A07A}, {2, 0x6B3D81A5}, {4, 0x1D5226F8}, {5, 0xFC99D45B},
                {6, 0x8C52DE36}};
        for (int[] bevel : bevels) {
            pixels = shape();
            check(ImageEffects.Bevel(pixels, W, H, bevel[0], 1.0f, 1.0f) == pixels,
                    "Bevel returns its array");
            expectHash(bevel[1], pixels, W * H, "Bevel " + bevel[0]);
        }
        for (int kind : new int[] {0, 3, 7}) {
            pixels = shape();
            ImageEffects.Bevel(pixels, W, H, kind, 1.0f, 1.0f);
            check(Arrays.equals(pixels, shape()), "Bevel " + kind + " changes nothing");
        }

        // The colour's components are signed bytes: -1 is 255, -128 is 128.
        pixels = shape();
        check(ImageEffects.InnerShadow(pixels, W, H, (byte) -1, (byte) -128, (byte) 0, (byte) 0,
                2.0f, 45.0f, 3.0f, 1.0f, 1.0f) == pixels, "InnerShadow returns its array");
        expectHash(0xCCC1E41D, pixels, W * H, "InnerShadow");

        // A longer array: the words past width x height keep their values.
        pixels = Arrays.copyOf(shape(), W * H + 2);
        pixels[W * H] = 0x12345678;
        pixels[W * H + 1] = 0x9ABCDEF0;
        ImageEffects.SoftEdge(pixels, W, H, 2.0f, 1.0f, 1.0f);
        expectHash(0x055B1FC5, pixels, W * H, "SoftEdge on a longer array");
        check(pixels[W * H] == 0x12345678 && pixels[W * H + 1] == 0x9ABCDEF0,
                "SoftEdge leaves the words past width x height");

        // Shorter than width x height, or negative sizes: unchanged.
        pixels = Arrays.copyOf(shape(), W * H - 1);
        ImageEffects.Bevel(pixels, W, H, 1, 1.0f, 1.0f);
        check(Arrays.equals(pixels, Arrays.copyOf(shape(), W * H - 1)), "short array refused");
        pixels = shape();
        ImageEffects.InnerShadow(pixels, -W, H, (byte) -1, (byte) 0, (byte) 0, (byte) 0, 2.0f,
                45.0f, 3.0f, 1.0f, 1.0f);
        check(Arrays.equals(pixels, shape()), "negative width refused");

        expectNullPointer(() -> ImageEffects.SoftEdge(null, 1, 1, 1.0f, 1.0f, 1.0f),
                "SoftEdge null");
        expectNullPointer(() -> ImageEffects.Bevel(null, 1, 1, 1, 1.0f, 1.0f), "Bevel null");
        expectNullPointer(() -> ImageEffects.InnerShadow(null, 1, 1, (byte) 0, (byte) 0,
                (byte) 0, (byte) 0, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f), "InnerShadow null");
    }

    /** One of the two-array methods on (dst, src) with the sizes of the shape. */
    private interface TwoArray {
        int[] run(int[] dst, int[] src);
    }

    private static int[] glow(int[] dst, int[] src) {
        return ImageEffects.Glow(dst, src, W, H, (byte) -1, (byte) -1, (byte) 200, (byte) 0,
                2.5f, 2, 5, W, H, 1.0f, 1.0f);
    }

    private static int[] outerShadow(int[] dst, int[] src) {
        return ImageEffects.OuterShadow(dst, src, W, H, (byte) 160, (byte) 0, (byte) 0,
                (byte) 0, 1.5f, 30.0f, 4.0f, 8, 0.8f, -1.2f, -20.0f, 10.0f, true, 2, 5, W, H,
                1.0f, 1.0f);
    }

    private static int[] reflection(int[] dst, int[] src) {
        return ImageEffects.Reflection(dst, src, W, H, 0.0f, 90.0f, 3.0f, 7, 1.0f, 0.0f, 0.2f,
                0.5f, 90.0f, 1.0f, 1.0f, 0.0f, 0.0f, false, 2, 5, W, H, 1.0f, 1.0f);
    }

    private static void twoArray(String name, TwoArray call, int width, int height, int x,
            int y, int expectedHash) {
        int n = width * height;
        int[] src = shape();

        int[] dst = new int[n];
        int[] offset = call.run(dst, src);
        check(offset != dst && offset != src, name + " returns a new array");
        expectOffset(x, y, offset, name);
        expectHash(expectedHash, dst, n, name);
        check(Arrays.equals(src, shape()), name + " leaves src");

        // A longer dst keeps its values past the image; a shorter one gets its leading words.
        int[] image = dst;
        dst = new int[n + 3];
        Arrays.fill(dst, 0x5A5A5A5A);
        expectOffset(x, y, call.run(dst, src), name + " into a longer dst");
        check(Arrays.equals(Arrays.copyOf(dst, n), image), name + " into a longer dst: image");
        check(dst[n] == 0x5A5A5A5A && dst[n + 2] == 0x5A5A5A5A,
                name + " into a longer dst: words past the image kept");
        dst = new int[n - width];
        call.run(dst, src);
        check(Arrays.equals(dst, Arrays.copyOf(image, n - width)),
                name + " into a shorter dst: leading rows");

        // One array as dst and src ends with the image.
        int[] both = Arrays.copyOf(shape(), Math.max(n, W * H));
        expectOffset(x, y, call.run(both, both), name + " with dst == src");
        check(Arrays.equals(Arrays.copyOf(both, n), image), name + " with dst == src: image");

        // A src shorter than width x height: dst unchanged, {0, 0}.
        dst = new int[n];
        Arrays.fill(dst, 7);
        expectOffset(0, 0, call.run(dst, Arrays.copyOf(src, W * H - 1)), name + " short src");
        check(Arrays.stream(dst).allMatch(v -> v == 7), name + " short src: dst unchanged");

        expectNullPointer(() -> call.run(null, src), name + " null dst");
        expectNullPointer(() -> call.run(new int[1], null), name + " null src");
    }

    private static void twoArrays() {
        int glowWidth = ImageEffects.GetGlowWidth(0, 0, W, H, 2.5f);
        int glowHeight = ImageEffects.GetGlowHeight(0, 0, W, H, 2.5f);
        expectEquals(38, glowWidth, "glow width");
        expectEquals(26, glowHeight, "glow height");
        // Margin Ceil(2.5) = 3: the corner is at rect's corner (2, 5) minus 3.
        twoArray("Glow", ShapeEffectsTest::glow, glowWidth, glowHeight, -5, -8, 0xE53A4CF5);

        int shadowWidth = ImageEffects.GetOuterShadowWidth(W, H, 0.8f, -1.2f, -20.0f, 10.0f,
                1.5f, 1.0f, 1.0f);
        int shadowHeight = ImageEffects.GetOuterShadowHeight(W, H, 0.8f, -1.2f, -20.0f, 10.0f,
                1.5f, 1.0f, 1.0f);
        expectEquals(35, shadowWidth, "shadow width");
        expectEquals(34, shadowHeight, "shadow height");
        twoArray("OuterShadow", ShapeEffectsTest::outerShadow, shadowWidth, shadowHeight, 8, 19,
                0xA966B41D);

        int reflectionWidth = ImageEffects.GetReflectionWidth(W, H, 1.0f, 1.0f, 0.0f, 0.0f,
                0.0f, 1.0f, 1.0f);
        int reflectionHeight = ImageEffects.GetReflectionHeight(W, H, 0.5f, 1.0f, 1.0f, 0.0f,
                0.0f, 0.0f, 1.0f, 1.0f);
        expectEquals(W, reflectionWidth, "reflection width");
        expectEquals(H / 2, reflectionHeight, "reflection height");
        twoArray("Reflection", ShapeEffectsTest::reflection, reflectionWidth, reflectionHeight,
                -2, -2, 0x39301BC5);

        // No new image (a glow of radius 0): dst gets the leading source words, {0, 0} returned.
        int[] src = shape();
        int[] dst = new int[W * 3];
        int[] offset = ImageEffects.Glow(dst, src, W, H, (byte) -1, (byte) 0, (byte) 0, (byte) 0,
                0.0f, 2, 5, W, H, 1.0f, 1.0f);
        expectOffset(0, 0, offset, "Glow of radius 0");
        check(Arrays.equals(dst, Arrays.copyOf(src, W * 3)), "Glow of radius 0 copies src");
        // An empty source: nothing happens, and still a new {0, 0}.
        int[] empty = new int[0];
        offset = ImageEffects.OuterShadow(empty, empty, 0, 0, (byte) -1, (byte) 0, (byte) 0,
                (byte) 0, 1.0f, 0.0f, 1.0f, 0, 1.0f, 1.0f, 0.0f, 0.0f, false, 0, 0, 0, 0, 1.0f,
                1.0f);
        check(offset != empty, "an empty call returns a new array");
        expectOffset(0, 0, offset, "an empty call");
    }

    private static void sizeQueries() {
        expectEquals(106, ImageEffects.GetGlowWidth(0, 0, 100, 50, 2.5f), "glow width 2.5");
        expectEquals(56, ImageEffects.GetGlowHeight(9, -4, 100, 50, 2.5f), "glow height 2.5");
        expectEquals(100, ImageEffects.GetGlowWidth(0, 0, 100, 50, -0.5f), "glow width -0.5");
        expectEquals(Integer.MAX_VALUE, ImageEffects.GetGlowWidth(0, 0, Integer.MAX_VALUE, 1, 1),
                "glow width saturates");

        float[][] shadows = { // scaleX, scaleY, skewX, blur, pixelScaleY, width, height
                {1, 1, 0, 0, 1, 100, 50}, {1, 1, 0, 2.5f, 2, 106, 60}, {-1, 1, 0, 0, 1, 100, 50},
                {0.5f, 0.5f, 0, 0, 1, 50, 25}, {1, 1, 45, 0, 1, 136, 36}};
        for (float[] s : shadows) {
            String label = "shadow " + Arrays.toString(s);
            expectEquals((int) s[5], ImageEffects.GetOuterShadowWidth(100, 50, s[0], s[1], s[2],
                    0, s[3], 1, s[4]), label + " width");
            expectEquals((int) s[6], ImageEffects.GetOuterShadowHeight(100, 50, s[0], s[1], s[2],
                    0, s[3], 1, s[4]), label + " height");
            expectEquals((int) s[5], ImageEffects.GetReflectionWidth(100, 50, s[0], s[1], s[2],
                    0, s[3], 1, s[4]), label + " reflection width");
        }

        // The Java reflection height reads only height and endPos.
        expectEquals(25, ImageEffects.GetReflectionHeight(100, 50, 0.5f, 2, 3, 45, 10, 9, 4, 5),
                "reflection height 0.5");
        expectEquals(17, ImageEffects.GetReflectionHeight(100, 50, 0.35f, 1, 1, 0, 0, 0, 1, 1),
                "reflection height 0.35");
        expectEquals(-25, ImageEffects.GetReflectionHeight(100, 50, -0.5f, 1, 1, 0, 0, 0, 1, 1),
                "reflection height -0.5");
    }

    /** A word that no effect writes here: the shape's words are opaque, half opaque or 0. */
    private static final int UNWRITTEN = 0x12345678;

    /**
     * How many leading words of dst an effect wrote: dst is larger than the formula's size by a
     * guard of UNWRITTEN words, and the image must fill the formula's size exactly.
     */
    private static void expectImageSize(int[] dst, int size, String label) {
        int written = 0;
        while (written < dst.length && dst[written] != UNWRITTEN)
            written++;
        expectEquals(size, written, label + ": words written");
    }

    private static int[] guarded(int size) {
        int[] dst = new int[size + 8];
        Arrays.fill(dst, UNWRITTEN);
        return dst;
    }

    /**
     * The destination sizes the class states for Glow and Reflection, as formulas over the size
     * queries, against the images the effects write, over pixel scales and radii.
     */
    private static void sizingFormulas() {
        float[][] pixelScales = {{1, 1}, {2, 2}, {1.5f, 1}, {3, 1.25f}, {0, 1.75f}};
        float[] radii = {0.2f, 2.5f, 7};
        int rectX = 3, rectY = -2;
        for (float[] p : pixelScales)
            for (float radius : radii) {
                String label = "pixel scale " + Arrays.toString(p) + " radius " + radius;
                int glowWidth = ImageEffects.GetGlowWidth(rectX, rectY, W, H, radius * p[0]);
                int glowHeight = ImageEffects.GetGlowHeight(rectX, rectY, W, H, radius * p[1]);
                int[] glow = guarded(glowWidth * glowHeight);
                int[] at = ImageEffects.Glow(glow, shape(), W, H, (byte) -1, (byte) -1,
                        (byte) 215, (byte) 0, radius, rectX, rectY, W, H, p[0], p[1]);
                expectImageSize(glow, glowWidth * glowHeight, "Glow " + label);
                // The shape lies a margin of (glowWidth - W) / 2 in, where the offset puts it.
                expectOffset(-rectX - (glowWidth - W) / 2, -rectY - (glowHeight - H) / 2, at,
                        "Glow " + label);

                // The blur (here the radius), the factors and the pixel scale do not size it.
                for (float endPos : new float[] {1, 0.6f}) {
                    int rows = ImageEffects.GetReflectionHeight(W, H, endPos, 1, 1, 0, 0, 0, 1, 1);
                    int[] reflection = guarded(W * rows);
                    ImageEffects.Reflection(reflection, shape(), W, H, radius, 90, 4, 7, 1, 0, 1,
                            endPos, 90, 0.7f, -1.2f, 15, 0, false, rectX, rectY, W, H, p[0],
                            p[1]);
                    expectImageSize(reflection, W * rows, "Reflection " + label);
                    int[] source = shape();
                    int[] bottomRow = Arrays.copyOfRange(source, (H - 1) * W, H * W);
                    check(Arrays.equals(Arrays.copyOf(reflection, W), bottomRow),
                            "Reflection " + label + ": its first row is the shape's last");
                }
            }
    }

    public static void main(String[] args) {
        System.loadLibrary("quorimageEffects_p");
        inPlace();
        twoArrays();
        sizeQueries();
        sizingFormulas();
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
