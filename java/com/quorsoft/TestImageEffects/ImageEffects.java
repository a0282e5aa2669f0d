package com.quorsoft.TestImageEffects;

/**
 * The native methods of libquorimageEffects_p. Pixels are 0xAARRGGBB words with straight alpha,
 * width x height of them, rows packed from the top; colour components are bytes given alpha, red,
 * green, blue (a Java byte of -1 is component 255). The in-place methods change the first
 * width x height elements of their array and return that same array; an array shorter than
 * width x height, a negative size or a pixel count above Integer.MAX_VALUE comes back unchanged.
 * A null array raises NullPointerException. An image, or a buffer an effect would need, of more
 * words than the library's work ceiling (2^27 by default) raises OutOfMemoryError with every array
 * unchanged.
 *
 * <p>The class loads libquorimageEffects_p itself when it is first used, so a caller puts the
 * jar on the class path and the library's folder on java.library.path and calls the methods;
 * calling System.loadLibrary("quorimageEffects_p") as well is harmless.
 */
public final class ImageEffects {
    static {
        System.loadLibrary("quorimageEffects_p");
    }

    private ImageEffects() {}

    // ---- Colour adjustments and layer blend ----

    /** Alpha times amount (0 to 1; any other value, NaN included, changes nothing). */
    public static native int[] AlphaModFix(int[] pixels, int width, int height, float amount);

    /** White where the luma reaches threshold x 255, black elsewhere (threshold 0 to 1). */
    public static native int[] BiLevel(int[] pixels, int width, int height, float threshold);

    /** Grey of the luma, or with light a light grey 128 to 255. */
    public static native int[] Grayscale(int[] pixels, int width, int height, boolean light);

    /**
     * Luma mapped onto the ramp from colour 1 to colour 2, each given as alpha, red, green, blue
     * (their alphas are not used); the pixels keep their alpha.
     */
    public static native int[] Duotone(int[] pixels, int width, int height, byte color1A,
            byte color1R, byte color1G, byte color1B, byte color2A, byte color2R, byte color2G,
            byte color2B);

    /**
     * Pixels near from become to (each alpha, red, green, blue); with useAlpha alpha takes part in
     * the distance and to's alpha is written, else the pixels keep their alpha.
     */
    public static native int[] ColorChange(int[] pixels, int width, int height, byte fromA,
            byte fromR, byte fromG, byte fromB, byte toA, byte toR, byte toG, byte toB,
            boolean useAlpha);

    /** Brightness and contrast, each -1 to 1 (any other value, NaN included, changes nothing). */
    public static native int[] Luminance(int[] pixels, int width, int height, float brightness,
            float contrast);

    /**
     * Composites top over base with blend style (0 Darken, 1 Lighten, 2 Multiply, 3 HardLight,
     * 4 Screen, 5 Normal; other values change nothing) at opacity (clamped to [0, 1], NaN as 0),
     * and returns base. Only base is changed; images of different sizes change nothing.
     */
    public static native int[] Blend(int[] base, int baseWidth, int baseHeight, int[] top,
            int topWidth, int topHeight, int style, float opacity);

    // ---- Shape effects ----

    // SoftEdge, Bevel and InnerShadow keep the image size and return their own array.
    // Glow, OuterShadow and Reflection read width x height pixels of src and write their larger
    // image into dst (size it with the queries below): at most dst.length words, from index 0,
    // row after row. They return a new array {x, y}: where the image's corner lies relative to the
    // shape rectangle's corner. When the effect makes no new image, dst receives the leading
    // source pixels and {0, 0} comes back; a src shorter than width x height, or a negative size,
    // leaves dst unchanged and returns {0, 0}. dst and src may be the same array. Each effect
    // states its image's size as a formula over the size queries: size dst with exactly that.

    /** Feathers the shape inwards by radius (unscaled pixels). */
    public static native int[] SoftEdge(int[] pixels, int width, int height, float radius,
            float pixelScaleX, float pixelScaleY);

    /** Bevel kind 1 round, 2 gentle gradient, 4 angled, 5 angular, 6 soft concave; others: none. */
    public static native int[] Bevel(int[] pixels, int width, int height, int kind,
            float pixelScaleX, float pixelScaleY);

    /**
     * A shadow inside the shape in the colour (alpha, red, green, blue), cast towards direction
     * (degrees) by distance and softened by blurRadius (unscaled pixels).
     */
    public static native int[] InnerShadow(int[] pixels, int width, int height, byte colorA,
            byte colorR, byte colorG, byte colorB, float blurRadius, float direction,
            float distance, float pixelScaleX, float pixelScaleY);

    /**
     * The glow around the shape alone, in the colour, radius unscaled pixels wide. Its image is
     *
     * <pre>
     * GetGlowWidth(0, 0, width, height, radius * pixelScaleX) x
     * GetGlowHeight(0, 0, width, height, radius * pixelScaleY)
     * </pre>
     *
     * pixels: a margin of ceil(radius x factor) on each side. The queries given radius alone
     * answer for pixel scale 1 only; a dst sized that way at another pixel scale receives rows of
     * the wrong length. When both products are 0 or less (or NaN) no glow is made.
     */
    public static native int[] Glow(int[] dst, int[] src, int width, int height, byte colorA,
            byte colorR, byte colorG, byte colorB, float radius, int rectX, int rectY,
            int rectWidth, int rectHeight, float pixelScaleX, float pixelScaleY);

    /**
     * The shape's drop shadow, scaled, skewed and blurred; direction, distance and align
     * (0 TopLeft ... 8 BottomRight, any other value Center) place it through the returned offset.
     * reservedFlag has no effect. Its image is GetOuterShadowWidth x GetOuterShadowHeight pixels,
     * both given width, height, scaleX, scaleY, skewX, skewY, blurRadius and the pixel scale.
     */
    public static native int[] OuterShadow(int[] dst, int[] src, int width, int height,
            byte colorA, byte colorR, byte colorG, byte colorB, float blurRadius,
            float direction, float distance, int align, float scaleX, float scaleY, float skewX,
            float skewY, boolean reservedFlag, int rectX, int rectY, int rectWidth,
            int rectHeight, float pixelScaleX, float pixelScaleY);

    /**
     * The plain reflection: the bottom rows upside down, faded from startAlpha at startPos to
     * endAlpha at endPos along fadeDirection. reservedFlag has no effect. Its image is
     *
     * <pre>
     * width x GetReflectionHeight(width, height, endPos, 1, 1, 0, 0, 0, 1, 1)
     * </pre>
     *
     * pixels, that is (int)(height x endPos) rows, whatever the blur, factors, skews and pixel
     * scale: those only place the image (its pixels are neither blurred nor transformed), so a
     * dst sized with them, by GetReflectionWidth for one, has the wrong size. No image when there
     * are no rows.
     */
    public static native int[] Reflection(int[] dst, int[] src, int width, int height,
            float blurRadius, float direction, float distance, int align, float startAlpha,
            float startPos, float endAlpha, float endPos, float fadeDirection, float scaleX,
            float scaleY, float skewX, float skewY, boolean reservedFlag, int rectX, int rectY,
            int rectWidth, int rectHeight, float pixelScaleX, float pixelScaleY);

    // ---- Size queries and the outer-shadow rectangle ----

    // The output sizes of Glow, OuterShadow and Reflection, from their parameters alone. Sums
    // saturate at the int limits; a negative radius shrinks the result.

    /**
     * width + 2 x ceil(radius): Glow's width at pixel scale 1, and at any pixel scale when given
     * radius * pixelScaleX. x and y are not used.
     */
    public static native int GetGlowWidth(int x, int y, int width, int height, float radius);

    /**
     * height + 2 x ceil(radius): Glow's height at pixel scale 1, and at any pixel scale when
     * given radius * pixelScaleY. x and y are not used.
     */
    public static native int GetGlowHeight(int x, int y, int width, int height, float radius);

    /**
     * OuterShadow's width for the same image size, factors, skews (degrees), blur radius and
     * pixel scale.
     */
    public static native int GetOuterShadowWidth(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    /** OuterShadow's height; the parameters of GetOuterShadowWidth. */
    public static native int GetOuterShadowHeight(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    /**
     * The same as GetOuterShadowWidth. Reflection keeps the image width, which this gives with
     * factors 1, skews 0 and blur 0.
     */
    public static native int GetReflectionWidth(int width, int height, float scaleX,
            float scaleY, float skewX, float skewY, float blurRadius, float pixelScaleX,
            float pixelScaleY);

    /**
     * Reflection's height: (int)(height x endPos), truncated toward zero; the other parameters
     * are not used.
     */
    public static native int GetReflectionHeight(int width, int height, float endPos,
            float scaleX, float scaleY, float skewX, float skewY, float blurRadius,
            float pixelScaleX, float pixelScaleY);
}
