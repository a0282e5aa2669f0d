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

    // SoftEdge, Bevel and InnerShadow keep the image size and return their own array.
    // Glow, OuterShadow and Reflection read width x height pixels of src and write their larger
    // image into dst (size it with the queries below): at most dst.length words, from index 0,
    // row after row. They return a new array {x, y}: where the image's corner lies relative to the
    // shape rectangle's corner. When the effect makes no new image, dst receives the leading
    // source pixels and {0, 0} comes back; a src shorter than width x height, or a negative size,
    // leaves dst unchanged and returns {0, 0}. dst and src may be the same array.

    /** Feathers the shape inwards by radius (unscaled pixels). */
    public static native int[] SoftEdge(int[] pixels, int width, int height, float radius,
            float pixelScaleX, float pixelScaleY);

    /** Bevel kind 1 round, 2 gentle gradient, 4 angled, 5 angular, 6 soft concave; others: none. */
    public static native int[] Bevel(int[] pixels, int width, int height, int kind,
            float pixelScaleX, float pixelScaleY);

    /** A shadow inside the shape, cast towards direction (degrees) by distance. */
    public static native int[] InnerShadow(int[] pixels, int width, int height, byte colorA,
            byte colorR, byte colorG, byte colorB, float blurRadius, float direction,
            float distance, float pixelScaleX, float pixelScaleY);

    /** The glow alone, GetGlowWidth x GetGlowHeight pixels at pixel scale 1. */
    public static native int[] Glow(int[] dst, int[] src, int width, int height, byte colorA,
            byte colorR, byte colorG, byte colorB, float radius, int rectX, int rectY,
            int rectWidth, int rectHeight, float pixelScaleX, float pixelScaleY);

    /**
     * The drop shadow, GetOuterShadowWidth x GetOuterShadowHeight pixels; align 0 TopLeft ...
     * 8 BottomRight, any other value Center. reservedFlag has no effect.
     */
    public static native int[] OuterShadow(int[] dst, int[] src, int width, int height,
            byte colorA, byte colorR, byte colorG, byte colorB, float blurRadius,
            float direction, float distance, int align, float scaleX, float scaleY, float skewX,
            float skewY, boolean reservedFlag, int rectX, int rectY, int rectWidth,
            int rectHeight, float pixelScaleX, float pixelScaleY);

    /**
     * The plain reflection: width x GetReflectionHeight pixels, the bottom rows upside down and
     * faded from startAlpha at startPos to endAlpha at endPos. reservedFlag has no effect.
     */
    public static native int[] Reflection(int[] dst, int[] src, int width, int height,
            float blurRadius, float direction, float distance, int align, float startAlpha,
            float startPos, float endAlpha, float endPos, float fadeDirection, float scaleX,
            float scaleY, float skewX, float skewY, boolean reservedFlag, int rectX, int rectY,
            int rectWidth, int rectHeight, float pixelScaleX, float pixelScaleY);

    // ---- Size queries and the outer-shadow rectangle ----

    // The output sizes of Glow, OuterShadow and Reflection, from their parameters alone. Sums
    // saturate at the int limits; a negative radius shrinks the result.

    /** width + 2 x ceil(radius): Glow's width at pixel scale 1. x and y are not used. */
    public static native int GetGlowWidth(int x, int y, int width, int height, float radius);

    /** height + 2 x ceil(radius): Glow's height at pixel scale 1. x and y are not used. */
    public static native int GetGlowHeight(int x, int y, int width, int height, float radius);

    public static native int GetOuterShadowWidth(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    public static native int GetOuterShadowHeight(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    /** The same as GetOuterShadowWidth; Reflection keeps the image width. */
    public static native int GetReflectionWidth(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    /** Reflection's height: (int)(height x endPos); the other parameters are not used. */
    public static native int GetReflectionHeight(int width, int height, float endPos,
            float scaleX, float scaleY, float skewX, float skewY, float blurRadius,
            float pixelScaleX, float pixelScaleY);
}
