package com.quorsoft.TestImageEffects;

import java.util.Arrays;

/**
 * Calls every native method of ImageEffects through the virtual machine on small images: the
 * pixels they produce, their refusals, and how the frame treats null, short and long arrays.
 * Prints each failure and exits with 1 when there was any.
 */
public final class ImageEffectsTest {
    private static int failures = 0;

    private static void check(boolean condition, String label) {
        if (!condition) {
            failures++;
            System.out.println("FAILED: " + label);
        }
    }

    private static String hex(int[] words) {
        StringBuilder text = new StringBuilder("{");
        for (int i = 0; i < words.length; i++)
            text.append(i == 0 ? "" : ", ").append(String.format("0x%08X", words[i]));
        return text.append("}").toString();
    }

    private static void expectPixels(int[] expected, int[] actual, String label) {
        if (!Arrays.equals(expected, actual)) {
            failures++;
            System.out.println("FAILED: " + label + ": got " + hex(actual) + ", expected "
                    + hex(expected));
        }
    }

    /** Runs `call` on a copy of `input`; checks the same array comes back holding `expected`. */
    private interface InPlace {
        int[] run(int[] pixels);
    }

    private static void expectInPlace(int[] input, int[] expected, InPlace call, String label) {
        int[] pixels = input.clone();
        int[] result = call.run(pixels);
        check(result == pixels, label + ": returns its own array");
        expectPixels(expected, pixels, label);
    }

    private static void expectNullPointer(Runnable call, String label) {
        try {
            call.run();
            check(false, label + ": no NullPointerException");
        } catch (NullPointerException expected) {
            // the frame refused the null array before touching it
        }
    }

    private static byte b(int component) {
        return (byte) component;
    }

    private static void adjustments() {
        expectInPlace(new int[] {0xFF112233, 0x03445566, 0x01000000, 0x00FFFFFF},
                new int[] {0x80112233, 0x02445566, 0x01000000, 0x00FFFFFF},
                p -> ImageEffects.AlphaModFix(p, 2, 2, 0.5f), "AlphaModFix 0.5");
        int[] opaque = {0xFF112233, 0x80445566};
        for (float amount : new float[] {1.5f, -0.1f, Float.NaN})
            expectInPlace(opaque, opaque, p -> ImageEffects.AlphaModFix(p, 2, 1, amount),
                    "AlphaModFix refuses " + amount);

        // A grey g has luma g; 0.5 compares with 127.
        expectInPlace(new int[] {0xFF7F7F7F, 0x807E7E7E},
                new int[] {0xFFFFFFFF, 0x80000000},
                p -> ImageEffects.BiLevel(p, 1, 2, 0.5f), "BiLevel 0.5");
        expectInPlace(new int[] {0xFF7E7E7E}, new int[] {0xFF7E7E7E},
                p -> ImageEffects.BiLevel(p, 1, 1, Float.NaN), "BiLevel refuses NaN");

        expectInPlace(new int[] {0xFF000000, 0x00FFFFFF},
                new int[] {0xFF808080, 0x00FFFFFF},
                p -> ImageEffects.Grayscale(p, 2, 1, true), "Grayscale light");
        // Luma of pure red (218 x 255) >> 10 = 54, of pure blue (74 x 255) >> 10 = 18.
        expectInPlace(new int[] {0xFFFF0000, 0x400000FF},
                new int[] {0xFF363636, 0x40121212},
                p -> ImageEffects.Grayscale(p, 2, 1, false), "Grayscale");

        // Components given as signed bytes: -1 is 255. The colours' alphas are not used.
        expectInPlace(new int[] {0x40000000, 0xC0FFFFFF},
                new int[] {0x400000FF, 0xC0FF0000},
                p -> ImageEffects.Duotone(p, 2, 1, b(0x80), b(0), b(0), (byte) -1, b(0x80),
                        (byte) -1, b(0), b(0)),
                "Duotone blue to red");

        // Squared colour distance 192 is replaced (keeping alpha), 209 is not.
        expectInPlace(new int[] {0x40182838, 0x40192838},
                new int[] {0x40AABBCC, 0x40192838},
                p -> ImageEffects.ColorChange(p, 2, 1, b(0xFF), b(0x10), b(0x20), b(0x30),
                        b(0x11), b(0xAA), b(0xBB), b(0xCC), false),
                "ColorChange by colour");
        // With alpha: an alpha distance of 16 is replaced by the whole word, 17 is not.
        expectInPlace(new int[] {0xEF102030, 0xEE102030},
                new int[] {0x11AABBCC, 0xEE102030},
                p -> ImageEffects.ColorChange(p, 1, 2, b(0xFF), b(0x10), b(0x20), b(0x30),
                        b(0x11), b(0xAA), b(0xBB), b(0xCC), true),
                "ColorChange with alpha");

        // Contrast 0.5: slope 2 about 128.
        expectInPlace(new int[] {0xFF4080C0}, new int[] {0xFF0080FF},
                p -> ImageEffects.Luminance(p, 1, 1, 0.0f, 0.5f), "Luminance contrast 0.5");
        expectInPlace(new int[] {0xFF4080C0}, new int[] {0xFF4080C0},
                p -> ImageEffects.Luminance(p, 1, 1, 2.0f, 0.0f), "Luminance refuses 2");
    }

    private static void blend() {
        int[] base = {0xFF808080, 0xFF204060};
        int[] top = {0xFF404040, 0xFFFFFFFF};
        int[] result = ImageEffects.Blend(base, 2, 1, top, 2, 1, 2, 1.0f);
        check(result == base, "Blend returns base");
        expectPixels(new int[] {0xFF202020, 0xFF204060}, base, "Blend Multiply");
        expectPixels(new int[] {0xFF404040, 0xFFFFFFFF}, top, "Blend leaves top");

        int[] normal = {0xFF204060};
        ImageEffects.Blend(normal, 1, 1, new int[] {0xFFFFFFFF}, 1, 1, 5, 0.5f);
        expectPixels(new int[] {0xFF8F9FAF}, normal, "Blend Normal 0.5");

        // One array as both base and top: the blended pixels must survive.
        int[] both = {0xFF808080};
        ImageEffects.Blend(both, 1, 1, both, 1, 1, 4, 1.0f);
        expectPixels(new int[] {0xFFC0C0C0}, both, "Blend Screen of one array with itself");

        int[] sixteen = new int[16];
        Arrays.fill(sixteen, 0xFF808080);
        int[] topSixteen = new int[16];
        Arrays.fill(topSixteen, 0xFF000000);
        int[] kept = sixteen.clone();
        ImageEffects.Blend(sixteen, 4, 4, topSixteen, 2, 8, 2, 1.0f);
        expectPixels(kept, sixteen, "Blend refuses 4x4 over 2x8");
        for (int style : new int[] {6, -1}) {
            ImageEffects.Blend(sixteen, 4, 4, topSixteen, 4, 4, style, 1.0f);
            expectPixels(kept, sixteen, "Blend refuses style " + style);
        }
        ImageEffects.Blend(sixteen, 4, 4, topSixteen, 4, 4, 2, Float.NaN);
        expectPixels(kept, sixteen, "Blend with NaN opacity changes nothing");
        ImageEffects.Blend(sixteen, 4, 4, new int[15], 4, 4, 2, 1.0f);
        expectPixels(kept, sixteen, "Blend refuses a short top");
    }

    private static void frame() {
        int[] grey = {0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F};
        int w = 0xFFFFFFFF;

        // Shorter than width x height: refused. Longer: only the first width x height words.
        expectInPlace(Arrays.copyOf(grey, 3), Arrays.copyOf(grey, 3),
                p -> ImageEffects.BiLevel(p, 2, 2, 0.5f), "short array refused");
        expectInPlace(grey, new int[] {w, w, w, w, 0xFF7F7F7F},
                p -> ImageEffects.BiLevel(p, 2, 2, 0.5f), "long array: first 4 words");
        expectInPlace(grey, grey, p -> ImageEffects.BiLevel(p, -1, -5, 0.5f),
                "negative sizes refused");
        expectInPlace(grey, grey, p -> ImageEffects.BiLevel(p, 65536, 65536, 0.5f),
                "pixel count above 2^31 - 1 refused");
        expectInPlace(new int[0], new int[0], p -> ImageEffects.Grayscale(p, 0, 0, false),
                "empty array");

        expectNullPointer(() -> ImageEffects.AlphaModFix(null, 1, 1, 0.5f), "AlphaModFix null");
        expectNullPointer(() -> ImageEffects.BiLevel(null, 1, 1, 0.5f), "BiLevel null");
        expectNullPointer(() -> ImageEffects.Grayscale(null, 1, 1, true), "Grayscale null");
        expectNullPointer(() -> ImageEffects.Duotone(null, 1, 1, b(0), b(0), b(0), b(0), b(0),
                b(0), b(0), b(0)), "Duotone null");
        expectNullPointer(() -> ImageEffects.ColorChange(null, 1, 1, b(0), b(0), b(0), b(0),
                b(0), b(0), b(0), b(0), true), "ColorChange null");
        expectNullPointer(() -> ImageEffects.Luminance(null, 1, 1, 0.0f, 0.0f),
                "Luminance null");
        int[] one = {0xFF000000};
        expectNullPointer(() -> ImageEffects.Blend(null, 1, 1, one, 1, 1, 5, 1.0f),
                "Blend null base");
        expectNullPointer(() -> ImageEffects.Blend(one, 1, 1, null, 1, 1, 5, 1.0f),
                "Blend null top");
        expectPixels(new int[] {0xFF000000}, one, "Blend with a null top leaves base");
    }

    public static void main(String[] args) {
        System.loadLibrary("quorimageEffects_p");
        adjustments();
        blend();
        frame();
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
