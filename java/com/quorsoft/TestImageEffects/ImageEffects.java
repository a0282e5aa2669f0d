package com.quorsoft.TestImageEffects;

/**
 * The native methods of libquorimageEffects_p. Pixels are 0xAARRGGBB words with straight alpha,
 * width x height of them, rows packed from the top; colour components are bytes given alpha, red,
 * green, blue (a Java byte of -1 is component 255). The in-place methods change the first
 * width x height elements of their array and return that same array; an array shorter than
 * width x height, a negative size or a pixel count above Integer.MAX_VALUE comes back unchanged.
 * A null array raises NullPointerException.
 */
public final class ImageEffects {
    private ImageEffects() {}

    // ---- Colour adjustments and layer blend ----

    public static native int[] AlphaModFix(int[] pixels, int width, int height, float amount);

    public static native int[] BiLevel(int[] pixels, int width, int height, float threshold);

    public static native int[] Grayscale(int[] pixels, int width, int height, boolean light);

    public static native int[] Duotone(int[] pixels, int width, int height, byte color1A,
            byte color1R, byte color1G, byte color1B, byte color2A, byte color2R, byte color2G,
            byte color2B);

    public static native int[] ColorChange(int[] pixels, int width, int height, byte fromA,
            byte fromR, byte fromG, byte fromB, byte toA, byte toR, byte toG, byte toB,
            boolean useAlpha);

    public static native int[] Luminance(int[] pixels, int width, int height, float brightness,
            float contrast);

    /** Blends top over base (style 0 Darken ... 5 Normal) and returns base; top is not changed. */
    public static native int[] Blend(int[] base, int baseWidth, int baseHeight, int[] top,
            int topWidth, int topHeight, int style, float opacity);

    // ---- Shape effects ----

    // ---- Size queries and the outer-shadow rectangle ----
}
