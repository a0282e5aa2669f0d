package com.quorsoft.TestImageEffects;

import java.util.Arrays;

/**
 * Hands every native method of ImageEffects the arguments a careless caller could: null arrays,
 * arrays shorter and longer than width x height, negative and overflowing sizes, NaN, infinite
 * and huge floats, styles, kinds and anchors outside their lists, and one array in two roles.
 * Every call must return what ImageEffects documents or throw NullPointerException (null array)
 * or OutOfMemoryError (an image too large to make), and leave every array released: words the
 * call writes are checked afterwards, words it must not touch are checked unchanged. The virtual
 * machine runs with -Xcheck:jni, whose warnings CTest treats as failures. Prints each failure and
 * exits with 1 when there was any.
 */
public final class BoundaryTest {
    private static int failures = 0;

    private static void check(boolean condition, String label) {
        if (!condition) {
            failures++;
            System.out.println("FAILED: " + label);
        }
    }

    private static void expectWords(int[] expected, int[] actual, String label) {
        if (!Arrays.equals(expected, actual)) {
            failures++;
            int i = 0;
            while (i < Math.min(expected.length, actual.length) && expected[i] == actual[i])
                i++;
            System.out.println(String.format(
                    "FAILED: %s: lengths %d and %d, first difference at %d", label,
                    expected.length, actual.length, i));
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

    private static final int MIN = Integer.MIN_VALUE, MAX = Integer.MAX_VALUE;
    private static final int SENTINEL = 0x5A5A5A5A;

    // A 12 x 8 rounded shape: opaque inside, half transparent at its rim, clear in the corners,
    // with a colour ramp, so that every effect changes some of its words. Words past the shape
    // hold SENTINEL; a shorter array holds the shape's leading words.
    private static final int W = 12, H = 8, N = W * H;

    private static int[] shape(int length) {
        int[] pixels = new int[length];
        Arrays.fill(pixels, SENTINEL);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W && y * W + x < length; x++) {
                int dx = 2 * x - 11, dy = 2 * y - 7, q = 49 * dx * dx + 121 * dy * dy;
                int a = q < 3000 ? 255 : q < 5929 ? 128 : 0;
                pixels[y * W + x] = a == 0 ? 0 : a << 24 | (x * 20) << 16 | (y * 30) << 8 | 0x40;
            }
        return pixels;
    }

    private static int[] filled(int length, int word) {
        int[] words = new int[length];
        Arrays.fill(words, word);
        return words;
    }

    // ---- The methods under test ----

    private enum Form { IN_PLACE, BLEND, TWO_ARRAY }

    /**
     * One native method, its arguments but the arrays, sizes, floats and one option (style, kind
     * or anchor) fixed. IN_PLACE ignores b; BLEND takes base a and top b, both width x height;
     * TWO_ARRAY takes dst a and src b.
     */
    private interface Call {
        int[] run(int[] a, int[] b, int width, int height, float[] f, int option);
    }

    private static final class Method {
        final String name;
        final Form form;
        final String[] floatNames;
        final float[] floats;
        final int option;
        final Call call;

        Method(String name, Form form, String floatNames, float[] floats, int option, Call call) {
            this.name = name;
            this.form = form;
            this.floatNames = floatNames.isEmpty() ? new String[0] : floatNames.split(" ");
            this.floats = floats;
            this.option = option;
            this.call = call;
        }

        int[] run(int[] a, int[] b, int width, int height, float[] f, int option) {
            return call.run(a, b, width, height, f, option);
        }

        int[] run(int[] a, int[] b, int width, int height) {
            return call.run(a, b, width, height, floats, option);
        }
    }

    private static float[] f(float... values) {
        return values;
    }

    private static final byte M = (byte) -1; // component 255

    private static final Method[] METHODS = {
        new Method("AlphaModFix", Form.IN_PLACE, "amount", f(0.5f), 0,
                (a, b, w, h, f, o) -> ImageEffects.AlphaModFix(a, w, h, f[0])),
        new Method("BiLevel", Form.IN_PLACE, "threshold", f(0.5f), 0,
                (a, b, w, h, f, o) -> ImageEffects.BiLevel(a, w, h, f[0])),
        new Method("Grayscale", Form.IN_PLACE, "", f(), 0,
                (a, b, w, h, f, o) -> ImageEffects.Grayscale(a, w, h, true)),
        new Method("Duotone", Form.IN_PLACE, "", f(), 0,
                (a, b, w, h, f, o) -> ImageEffects.Duotone(a, w, h, M, (byte) 10, (byte) 20,
                        (byte) 30, M, M, (byte) 200, (byte) -100)),
        new Method("ColorChange", Form.IN_PLACE, "", f(), 0,
                (a, b, w, h, f, o) -> ImageEffects.ColorChange(a, w, h, (byte) 0, (byte) 0,
                        (byte) 0, (byte) 0, M, M, (byte) 0, (byte) 0, true)),
        new Method("Luminance", Form.IN_PLACE, "brightness contrast", f(0.2f, 0.3f), 0,
                (a, b, w, h, f, o) -> ImageEffects.Luminance(a, w, h, f[0], f[1])),
        new Method("SoftEdge", Form.IN_PLACE, "radius pixelScaleX pixelScaleY", f(2, 1, 1), 0,
                (a, b, w, h, f, o) -> ImageEffects.SoftEdge(a, w, h, f[0], f[1], f[2])),
        new Method("Bevel", Form.IN_PLACE, "pixelScaleX pixelScaleY", f(1, 1), 1,
                (a, b, w, h, f, o) -> ImageEffects.Bevel(a, w, h, o, f[0], f[1])),
        new Method("InnerShadow", Form.IN_PLACE,
                "blurRadius direction distance pixelScaleX pixelScaleY", f(1, 45, 2, 1, 1), 0,
                (a, b, w, h, f, o) -> ImageEffects.InnerShadow(a, w, h, M, (byte) 0, (byte) 0,
                        (byte) 0, f[0], f[1], f[2], f[3], f[4])),
        new Method("Blend", Form.BLEND, "opacity", f(0.75f), 2,
                (a, b, w, h, f, o) -> ImageEffects.Blend(a, w, h, b, w, h, o, f[0])),
        new Method("Glow", Form.TWO_ARRAY, "radius pixelScaleX pixelScaleY", f(2.5f, 1, 1), 0,
                (a, b, w, h, f, o) -> ImageEffects.Glow(a, b, w, h, M, M, (byte) 200, (byte) 0,
                        f[0], 2, 5, W, H, f[1], f[2])),
        new Method("OuterShadow", Form.TWO_ARRAY,
                "blurRadius direction distance scaleX scaleY skewX skewY pixelScaleX pixelScaleY",
                f(1.5f, 30, 4, 0.8f, -1.2f, -20, 10, 1, 1), 8,
                (a, b, w, h, f, o) -> ImageEffects.OuterShadow(a, b, w, h, (byte) 160, (byte) 0,
                        (byte) 0, (byte) 0, f[0], f[1], f[2], o, f[3], f[4], f[5], f[6], true, 2,
                        5, W, H, f[7], f[8])),
        new Method("Reflection", Form.TWO_ARRAY,
                "blurRadius direction distance startAlpha startPos endAlpha endPos fadeDirection"
                        + " scaleX scaleY skewX skewY pixelScaleX pixelScaleY",
                f(1, 90, 3, 1, 0, 0.2f, 0.5f, 90, 1, 1, 0, 0, 1, 1), 7,
                (a, b, w, h, f, o) -> ImageEffects.Reflection(a, b, w, h, f[0], f[1], f[2], o,
                        f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], false, 2, 5, W,
                        H, f[12], f[13])),
    };

    private static Method method(String name) {
        for (Method m : METHODS)
            if (m.name.equals(name))
                return m;
        throw new IllegalArgumentException(name);
    }

    // A long enough destination for every two-array call on the shape with its usual floats.
    private static final int DST = 1024;

    /** The arrays of one call and what each held before it. */
    private static final class Arrays2 {
        final int[] a, b, aBefore, bBefore;

        Arrays2(int[] a, int[] b) {
            this.a = a;
            this.b = b;
            this.aBefore = a == null ? null : a.clone();
            this.bBefore = b == null ? null : b.clone();
        }

        boolean unchanged() {
            return Arrays.equals(a, aBefore) && Arrays.equals(b, bBefore);
        }
    }

    /** The shape, three words longer than width x height, in every array the method reads. */
    private static Arrays2 fixture(Method m) {
        switch (m.form) {
        case IN_PLACE:
            return new Arrays2(shape(N + 3), null);
        case BLEND:
            int[] top = shape(N + 3);
            for (int i = 0; i < N; i++)
                top[i] = Integer.rotateLeft(top[i], 8) | 0xFF000000;
            return new Arrays2(shape(N + 3), top);
        default:
            return new Arrays2(filled(DST, SENTINEL), shape(N + 3));
        }
    }

    /** What a call did: its result, or the Java exception it threw. */
    private static final class Outcome {
        int[] result;
        Throwable thrown;
    }

    private static Outcome attempt(Method m, Arrays2 arrays, int width, int height, float[] floats,
            int option) {
        Outcome outcome = new Outcome();
        try {
            outcome.result = m.run(arrays.a, arrays.b, width, height, floats, option);
        } catch (Throwable t) {
            outcome.thrown = t;
        }
        return outcome;
    }

    /**
     * The result ImageEffects documents for a call that was not refused with an exception: the
     * in-place methods and Blend return their (first) array, the two-array methods a new {x, y}.
     * Arrays that the method only reads are unchanged, and so are the words past width x height.
     */
    private static boolean expectDocumentedResult(Method m, Arrays2 arrays, Outcome outcome,
            String label) {
        if (outcome.thrown != null) {
            check(false, label + ": threw " + outcome.thrown);
            return false;
        }
        if (m.form == Form.TWO_ARRAY) {
            check(outcome.result != null && outcome.result != arrays.a
                    && outcome.result != arrays.b && outcome.result.length == 2,
                    label + ": a new array {x, y}");
            if (arrays.b != arrays.a)
                expectWords(arrays.bBefore, arrays.b, label + ": src unchanged");
        } else {
            check(outcome.result == arrays.a, label + ": returns its array");
            if (arrays.a != null && arrays.a.length > N)
                expectWords(Arrays.copyOfRange(arrays.aBefore, N, arrays.a.length),
                        Arrays.copyOfRange(arrays.a, N, arrays.a.length),
                        label + ": words past width x height");
            if (m.form == Form.BLEND && arrays.b != arrays.a)
                expectWords(arrays.bBefore, arrays.b, label + ": top unchanged");
        }
        return outcome.result != null;
    }

    /** A call that must be refused: the documented result, every array unchanged, {0, 0}. */
    private static void expectRefused(Method m, Arrays2 arrays, Outcome outcome, String label) {
        if (!expectDocumentedResult(m, arrays, outcome, label))
            return;
        check(arrays.unchanged(), label + ": arrays unchanged");
        if (m.form == Form.TWO_ARRAY)
            expectOffset(0, 0, outcome.result, label);
    }

    /** The usual call on the shape: its arrays afterwards, and a two-array method's offset. */
    private static Arrays2 reference(Method m, int[] offset) {
        Arrays2 arrays = fixture(m);
        Outcome outcome = attempt(m, arrays, W, H, m.floats, m.option);
        expectDocumentedResult(m, arrays, outcome, m.name + " on the shape");
        // The result must have reached the array: proof that it was released with its words.
        check(!arrays.unchanged(), m.name + " on the shape changes its array");
        if (m.form == Form.TWO_ARRAY && outcome.result != null)
            System.arraycopy(outcome.result, 0, offset, 0, 2);
        return arrays;
    }

    // ---- Null arrays ----

    private static void nullArrays() {
        for (Method m : METHODS) {
            int roles = m.form == Form.IN_PLACE ? 1 : 2;
            for (int role = 0; role < roles; role++) {
                Arrays2 full = fixture(m);
                Arrays2 arrays = new Arrays2(role == 0 ? null : full.a, role == 1 ? null : full.b);
                String label = m.name + " with a null " + new String[] {"first", "second"}[role]
                        + " array";
                Outcome outcome = attempt(m, arrays, W, H, m.floats, m.option);
                check(outcome.thrown instanceof NullPointerException,
                        label + ": NullPointerException, got " + outcome.thrown);
                check(arrays.unchanged(), label + ": the other array unchanged");
            }
        }
    }

    // ---- Array lengths and sizes ----

    // Sizes that are negative, or whose product is above Integer.MAX_VALUE (and would wrap to 0, 1,
    // a negative or a small positive count in 32 bits).
    private static final int[][] REFUSED_SIZES = {
        {-1, H}, {W, -1}, {-1, -1}, {MIN, 1}, {1, MIN}, {MIN, -1}, {MIN, MIN}, {-W, -H},
        {65536, 65536}, {65536, 32768}, {MAX, MAX}, {MAX, 2}, {46341, 46341}, {MAX, -1},
    };

    // Zero sizes: nothing to process, whatever the other size says.
    private static final int[][] EMPTY_SIZES = {{0, 0}, {0, H}, {W, 0}, {0, MAX}, {MAX, 0}};

    private static void lengthsAndSizes() {
        for (Method m : METHODS) {
            int[] offset = new int[2];
            Arrays2 expected = reference(m, offset);

            // A longer array: only the first width x height words are read and written. The
            // fixture is already three words longer; an exact one must give the same words.
            Arrays2 exact = exactFixture(m);
            Outcome outcome = attempt(m, exact, W, H, m.floats, m.option);
            if (expectDocumentedResult(m, exact, outcome, m.name + " on exact arrays")) {
                if (m.form == Form.TWO_ARRAY) {
                    expectWords(expected.a, exact.a, m.name + " with an exact src");
                    expectOffset(offset[0], offset[1], outcome.result, m.name + " exact src");
                } else {
                    expectWords(Arrays.copyOf(expected.a, N), exact.a,
                            m.name + " on an exact array: the same first words");
                }
            }

            // One word short: refused, every array unchanged.
            for (int role = 0; role < (m.form == Form.IN_PLACE ? 1 : 2); role++) {
                if (m.form == Form.TWO_ARRAY && role == 0)
                    continue; // a short dst is not refused: see twoArrayDestinations
                Arrays2 full = fixture(m);
                Arrays2 arrays = new Arrays2(role == 0 ? Arrays.copyOf(full.a, N - 1) : full.a,
                        role == 1 ? Arrays.copyOf(full.b, N - 1) : full.b);
                expectRefused(m, arrays, attempt(m, arrays, W, H, m.floats, m.option),
                        m.name + " with a short " + (role == 0 ? "first" : "second") + " array");
            }

            // One row or one column of the same words: any image, repeatable.
            for (int[] size : new int[][] {{1, N}, {N, 1}, {1, 1}, {2, N / 2}}) {
                String label = m.name + " with sizes " + Arrays.toString(size);
                Arrays2 arrays = fixture(m);
                Outcome first = attempt(m, arrays, size[0], size[1], m.floats, m.option);
                Arrays2 again = fixture(m);
                Outcome repeated = attempt(m, again, size[0], size[1], m.floats, m.option);
                if (expectDocumentedResult(m, arrays, first, label)
                        && expectDocumentedResult(m, again, repeated, label + " again")) {
                    expectWords(arrays.a, again.a, label + ": repeatable");
                    if (m.form == Form.TWO_ARRAY)
                        check(Arrays.equals(first.result, repeated.result),
                                label + ": repeatable offset");
                }
            }

            for (int[] size : REFUSED_SIZES) {
                Arrays2 arrays = fixture(m);
                expectRefused(m, arrays, attempt(m, arrays, size[0], size[1], m.floats, m.option),
                        m.name + " with sizes " + Arrays.toString(size));
            }
            for (int[] size : EMPTY_SIZES) {
                Arrays2 arrays = fixture(m);
                expectRefused(m, arrays, attempt(m, arrays, size[0], size[1], m.floats, m.option),
                        m.name + " with sizes " + Arrays.toString(size));
                // Empty arrays too: still fetched and released.
                Arrays2 empty =
                        new Arrays2(new int[0], m.form == Form.IN_PLACE ? null : new int[0]);
                expectRefused(m, empty, attempt(m, empty, size[0], size[1], m.floats, m.option),
                        m.name + " on empty arrays with sizes " + Arrays.toString(size));
            }
        }
        blendSizes();
        twoArrayDestinations();
    }

    /** The fixture's arrays cut to width x height words (a two-array dst keeps its length). */
    private static Arrays2 exactFixture(Method m) {
        Arrays2 full = fixture(m);
        switch (m.form) {
        case IN_PLACE:
            return new Arrays2(Arrays.copyOf(full.a, N), null);
        case BLEND:
            return new Arrays2(Arrays.copyOf(full.a, N), Arrays.copyOf(full.b, N));
        default:
            return new Arrays2(full.a, Arrays.copyOf(full.b, N));
        }
    }

    // Blend's two images have four sizes: any refused one, or two different sizes, changes nothing.
    private static void blendSizes() {
        int[][] sizes = { // baseWidth, baseHeight, topWidth, topHeight
            {W, H, -W, -H}, {-W, -H, W, H}, {W, H, 65536, 65536}, {65536, 65536, W, H},
            {W, H, H, W}, {W, H, W, H - 1}, {W, H, MIN, MIN}, {MAX, MAX, MAX, MAX}, {W, H, 0, 0},
            {0, 0, W, H},
        };
        for (int[] s : sizes) {
            Arrays2 arrays = fixture(method("Blend"));
            Outcome outcome = new Outcome();
            try {
                outcome.result = ImageEffects.Blend(arrays.a, s[0], s[1], arrays.b, s[2], s[3], 2,
                        1.0f);
            } catch (Throwable t) {
                outcome.thrown = t;
            }
            expectRefused(method("Blend"), arrays, outcome,
                    "Blend with sizes " + Arrays.toString(s));
        }
    }

    // A two-array dst of any length receives at most its length of the image, from index 0.
    private static void twoArrayDestinations() {
        for (Method m : METHODS) {
            if (m.form != Form.TWO_ARRAY)
                continue;
            int[] offset = new int[2];
            int[] image = reference(m, offset).a;
            for (int length : new int[] {0, 1, 17}) {
                Arrays2 arrays = new Arrays2(filled(length, SENTINEL), shape(N));
                Outcome outcome = attempt(m, arrays, W, H, m.floats, m.option);
                String label = m.name + " into a dst of " + length + " words";
                if (expectDocumentedResult(m, arrays, outcome, label)) {
                    expectOffset(offset[0], offset[1], outcome.result, label);
                    expectWords(Arrays.copyOf(image, length), arrays.a, label + ": leading words");
                }
            }
        }
    }

    // ---- One array in two roles ----

    private static void sameArray() {
        // Blend of an array with itself, in every style: the blended words survive in it.
        for (int style = 0; style <= 5; style++) {
            int[] base = shape(N + 3);
            ImageEffects.Blend(base, W, H, shape(N + 3), W, H, style, 0.75f);
            int[] both = shape(N + 3);
            int[] result = ImageEffects.Blend(both, W, H, both, W, H, style, 0.75f);
            check(result == both, "Blend of one array with itself returns it, style " + style);
            expectWords(base, both, "Blend of one array with itself, style " + style);
        }
        // Refused with one array as both: unchanged.
        int[] both = shape(N + 3);
        ImageEffects.Blend(both, W, H, both, W, H, 6, 1.0f);
        expectWords(shape(N + 3), both, "Blend of one array with itself, style 6");

        // One array as both, refused for two sizes or too few words: unchanged.
        both = shape(N + 3);
        ImageEffects.Blend(both, W, H, both, H, W, 2, 1.0f);
        expectWords(shape(N + 3), both, "Blend of one array with itself in two sizes");
        both = shape(N - 1);
        ImageEffects.Blend(both, W, H, both, W, H, 2, 1.0f);
        expectWords(shape(N - 1), both, "Blend of one short array with itself");

        // dst == src: the array ends with the image's words, and words past the image keep the
        // source's.
        for (Method m : METHODS) {
            if (m.form != Form.TWO_ARRAY)
                continue;
            int[] offset = new int[2];
            int[] image = reference(m, offset).a;
            int[] array = shape(DST);
            int[] before = array.clone();
            int[] result = m.run(array, array, W, H);
            expectOffset(offset[0], offset[1], result, m.name + " with dst == src");
            int n = 0;
            while (n < DST && image[n] != SENTINEL)
                n++;
            expectWords(Arrays.copyOf(image, n), Arrays.copyOf(array, n),
                    m.name + " with dst == src: the image");
            expectWords(Arrays.copyOfRange(before, n, DST), Arrays.copyOfRange(array, n, DST),
                    m.name + " with dst == src: past the image");

            // Refused with dst == src (a negative size): unchanged, {0, 0}.
            array = shape(DST);
            expectOffset(0, 0, m.run(array, array, -W, H), m.name + " dst == src refused");
            expectWords(shape(DST), array, m.name + " dst == src refused: unchanged");
            array = shape(N - 1);
            expectOffset(0, 0, m.run(array, array, W, H), m.name + " dst == src, short");
            expectWords(shape(N - 1), array, m.name + " dst == src, short: unchanged");
        }
    }

    // ---- Shape rectangles at the int limits ----

    /** A two-array method on the shape with its usual floats and the shape rectangle `rect`. */
    private interface RectCall {
        int[] run(int[] dst, int[] src, int[] rect);
    }

    private static void rectangles() {
        RectCall[] calls = {
            (d, s, r) -> ImageEffects.Glow(d, s, W, H, M, M, (byte) 200, (byte) 0, 2.5f, r[0],
                    r[1], r[2], r[3], 1, 1),
            (d, s, r) -> ImageEffects.OuterShadow(d, s, W, H, (byte) 160, (byte) 0, (byte) 0,
                    (byte) 0, 1.5f, 30, 4, 8, 0.8f, -1.2f, -20, 10, true, r[0], r[1], r[2], r[3],
                    1, 1),
            (d, s, r) -> ImageEffects.Reflection(d, s, W, H, 1, 90, 3, 7, 1, 0, 0.2f, 0.5f, 90,
                    1, 1, 0, 0, false, r[0], r[1], r[2], r[3], 1, 1),
        };
        String[] names = {"Glow", "OuterShadow", "Reflection"};
        int[][] rects = {
            {MIN, MIN, MAX, MAX}, {MAX, MAX, -1, -1}, {0, 0, 0, 0}, {MIN, MAX, MIN, MAX},
            {MAX, MIN, MIN, 1}, {-W, -H, -W, -H},
        };
        for (int c = 0; c < calls.length; c++) {
            int[] image = filled(DST, SENTINEL);
            calls[c].run(image, shape(N), new int[] {2, 5, W, H});
            for (int[] rect : rects) {
                String label = names[c] + " with the rectangle " + Arrays.toString(rect);
                int[] dst = filled(DST, SENTINEL);
                int[] offset = null;
                try {
                    offset = calls[c].run(dst, shape(N), rect);
                } catch (Throwable t) {
                    check(false, label + ": threw " + t);
                    continue;
                }
                // The rectangle moves the image only through its offset.
                expectWords(image, dst, label + ": the same image");
                check(offset != null && offset.length == 2, label + ": a new array {x, y}");
                if (c == 0) // the corner less the margin Ceil(2.5), wrapping
                    expectOffset(-(3 + rect[0]), -(3 + rect[1]), offset, label);
            }
        }
    }

    // ---- Styles, kinds and anchors outside their lists ----

    private static void options() {
        Method blend = method("Blend");
        for (int style : new int[] {-1, 6, MIN, MAX, 7, 256}) {
            Arrays2 arrays = fixture(blend);
            expectRefused(blend, arrays, attempt(blend, arrays, W, H, blend.floats, style),
                    "Blend style " + style);
        }
        // Each listed style does change base (proof that the refusals above are not a broken
        // release): Darken through Normal.
        for (int style = 0; style <= 5; style++) {
            Arrays2 arrays = fixture(blend);
            Outcome outcome = attempt(blend, arrays, W, H, blend.floats, style);
            expectDocumentedResult(blend, arrays, outcome, "Blend style " + style);
            check(!arrays.unchanged(), "Blend style " + style + " changes base");
        }

        // Kinds that select no bevel preset: unchanged.
        Method bevel = method("Bevel");
        for (int kind : new int[] {0, 3, 7, -1, MAX, MIN, 8}) {
            Arrays2 arrays = fixture(bevel);
            expectRefused(bevel, arrays, attempt(bevel, arrays, W, H, bevel.floats, kind),
                    "Bevel kind " + kind);
        }

        // An anchor outside 0 ... 8 is Center (4).
        for (String name : new String[] {"OuterShadow", "Reflection"}) {
            Method m = method(name);
            Arrays2 center = fixture(m);
            Outcome centered = attempt(m, center, W, H, m.floats, 4);
            expectDocumentedResult(m, center, centered, name + " align 4");
            for (int align : new int[] {-1, 9, MIN, MAX}) {
                Arrays2 arrays = fixture(m);
                Outcome outcome = attempt(m, arrays, W, H, m.floats, align);
                String label = name + " align " + align;
                if (expectDocumentedResult(m, arrays, outcome, label) && centered.result != null) {
                    expectOffset(centered.result[0], centered.result[1], outcome.result, label);
                    expectWords(center.a, arrays.a, label + ": the centred image");
                }
            }
        }
    }

    // ---- Floats that are not numbers, infinite or huge ----

    private static final float[] SPECIAL = {
        Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY, 1e30f, -1e30f,
        Float.MAX_VALUE, -0.0f, Float.MIN_VALUE,
    };

    /**
     * The documented results of a call with one special float, in the order of SPECIAL:
     * r refused (nothing changes), n no new image (dst receives the leading source words and
     * {0, 0} comes back), o OutOfMemoryError (an image above Integer.MAX_VALUE pixels, or of a
     * negative size; nothing written), * any image. Parameters not listed are "*" throughout;
     * every call must still return its documented kind of result, leave the words it must not
     * touch and be repeatable.
     */
    private static final String[][] SPECIAL_RESULTS = {
        // A parameter outside [0, 1] (or [-1, 1]), NaN included, is refused.
        {"AlphaModFix amount", "rrrrrr**"},
        {"BiLevel threshold", "rrrrrr**"},
        {"Luminance brightness", "rrrrrr**"},
        {"Luminance contrast", "rrrrrr**"},
        // NaN and negative opacities count as 0.
        {"Blend opacity", "r*r*r*r*"},
        // A radius of at most 0 changes nothing.
        {"SoftEdge radius", "**r*r*r*"},
        // A blur margin of either sign too large for an image, or a negative one (refused).
        {"Bevel pixelScaleX", "*ororo**"},
        {"Bevel pixelScaleY", "*ororo**"},
        {"InnerShadow blurRadius", "*ororo**"},
        {"InnerShadow pixelScaleX", "*ororo**"},
        {"InnerShadow pixelScaleY", "*ororo**"},
        // Margins Ceil(radius x factor) both at most 0 make no glow; a huge one on either axis, of
        // either sign, an image above Integer.MAX_VALUE pixels or of a negative size.
        {"Glow radius", "nononon*"},
        {"Glow pixelScaleX", "*ooooo**"},
        {"Glow pixelScaleY", "*ooooo**"},
        // A huge blur margin makes too large an image; a negative one is refused.
        {"OuterShadow blurRadius", "*onono**"},
        // A size of no pixels (NaN or infinite extents) or a factor of 0 makes no shadow; a huge
        // factor too large an image.
        {"OuterShadow scaleX", "nnnooon*"},
        {"OuterShadow scaleY", "nnnooon*"},
        {"OuterShadow skewX", "nnn*****"},
        {"OuterShadow skewY", "nnn*****"},
        // An infinite factor leaves no pixel in the reduced blur copy; a negative one is refused.
        {"OuterShadow pixelScaleX", "*nnono**"},
        {"OuterShadow pixelScaleY", "*nnono**"},
        // The plain reflection is not blurred: a huge margin moves only the offset.
        {"Reflection blurRadius", "**n*n***"},
        // No rows (NaN, negative, tiny, or startPos and endPos both 0), or too many.
        {"Reflection endPos", "nonononn"},
        {"Reflection pixelScaleX", "**n*n***"},
        {"Reflection pixelScaleY", "**n*n***"},
    };

    private static char expectedFor(String method, String parameter, int special) {
        for (String[] row : SPECIAL_RESULTS)
            if (row[0].equals(method + " " + parameter))
                return row[1].charAt(special);
        return '*';
    }

    /** A two-array call that made no new image: dst holds the leading source words, {0, 0}. */
    private static void expectNoImage(Arrays2 arrays, Outcome outcome, String label) {
        expectOffset(0, 0, outcome.result, label);
        int n = Math.min(N, arrays.a.length);
        expectWords(Arrays.copyOf(arrays.bBefore, n), Arrays.copyOf(arrays.a, n),
                label + ": dst holds the source words");
        expectWords(Arrays.copyOfRange(arrays.aBefore, n, arrays.a.length),
                Arrays.copyOfRange(arrays.a, n, arrays.a.length), label + ": the rest of dst");
    }

    private static void specialFloats() {
        for (Method m : METHODS) {
            for (int i = 0; i < m.floats.length; i++) {
                for (int special = 0; special < SPECIAL.length; special++) {
                    float value = SPECIAL[special];
                    float[] floats = m.floats.clone();
                    floats[i] = value;
                    String label = m.name + " " + m.floatNames[i] + " = " + value;
                    char expected = expectedFor(m.name, m.floatNames[i], special);

                    Arrays2 arrays = fixture(m);
                    Outcome outcome = attempt(m, arrays, W, H, floats, m.option);
                    if (outcome.thrown instanceof OutOfMemoryError) {
                        check(expected == 'o', label + ": OutOfMemoryError, expected " + expected);
                        check(arrays.unchanged(), label + ": OutOfMemoryError writes nothing");
                        continue;
                    }
                    check(expected != 'o', label + ": no OutOfMemoryError");
                    if (!expectDocumentedResult(m, arrays, outcome, label))
                        continue;
                    if (expected == 'r')
                        expectRefused(m, arrays, outcome, label);
                    else if (expected == 'n')
                        expectNoImage(arrays, outcome, label);

                    // The same call again gives the same words and offset.
                    Arrays2 again = fixture(m);
                    Outcome repeated = attempt(m, again, W, H, floats, m.option);
                    if (expectDocumentedResult(m, again, repeated, label + " again")) {
                        expectWords(arrays.a, again.a, label + ": repeatable");
                        if (m.form == Form.TWO_ARRAY)
                            check(Arrays.equals(outcome.result, repeated.result),
                                    label + ": repeatable offset");
                    }
                }
            }
        }
    }

    // ---- The work ceiling ----

    /**
     * Slider values whose buffers would pass the work ceiling (2^27 words): each method refuses
     * them with OutOfMemoryError before anything is written, and every array keeps its words.
     */
    private static void workCeiling() {
        Object[][] cases = {
            // method, option (kind), floats
            {"Bevel", 6, f(800, 800)},
            {"InnerShadow", 0, f(20, 45, 2, 800, 800)},
            {"Glow", 0, f(16000, 1, 1)},
            {"Glow", 0, f(4000, 2, 2)},
            {"OuterShadow", 8, f(1.5f, 30, 4, 1, 1, 0, 0, 0, 1e6f)},
            {"OuterShadow", 8, f(1.5f, 30, 4, 2000, 2000, 0, 0, 1, 1)},
            {"Reflection", 7, f(1, 90, 3, 1, 0, 0.2f, 1e8f, 90, 1, 1, 0, 0, 1, 1)},
        };
        for (Object[] c : cases) {
            Method m = method((String) c[0]);
            float[] floats = (float[]) c[2];
            String label = "work ceiling: " + m.name + " " + Arrays.toString(floats);
            Arrays2 arrays = fixture(m);
            Outcome outcome = attempt(m, arrays, W, H, floats, (Integer) c[1]);
            check(outcome.thrown instanceof OutOfMemoryError, label + ": OutOfMemoryError");
            check(arrays.unchanged(), label + ": arrays unchanged");
        }
    }

    // ---- Size queries ----

    private interface Query {
        int run(int width, int height, float[] f);
    }

    private static void sizeQueries() {
        // Sums and conversions saturate at the int limits; NaN counts as 0.
        expectEqual(W, ImageEffects.GetGlowWidth(0, 0, W, H, Float.NaN), "glow width NaN");
        expectEqual(MAX, ImageEffects.GetGlowWidth(0, 0, W, H, Float.POSITIVE_INFINITY),
                "glow width +inf");
        expectEqual(MIN, ImageEffects.GetGlowHeight(0, 0, W, H, -1e30f), "glow height -1e30");
        expectEqual(MAX, ImageEffects.GetGlowHeight(MIN, MAX, W, MAX, 1), "glow height MAX + 2");
        expectEqual(MIN, ImageEffects.GetGlowWidth(MAX, MIN, MIN, H, -1), "glow width MIN - 2");
        expectEqual(0, ImageEffects.GetReflectionHeight(W, H, Float.NaN, 1, 1, 0, 0, 0, 1, 1),
                "reflection height NaN");
        expectEqual(MAX, ImageEffects.GetReflectionHeight(W, MAX, 2, 1, 1, 0, 0, 0, 1, 1),
                "reflection height MAX x 2");
        expectEqual(MIN, ImageEffects.GetReflectionHeight(W, H, Float.NEGATIVE_INFINITY, 1, 1, 0,
                0, 0, 1, 1), "reflection height -inf");
        expectEqual(MAX, ImageEffects.GetOuterShadowWidth(W, H, 1, 1, 0, 0, 1e30f, 1, 1),
                "shadow width of a huge blur");
        expectEqual(MIN, ImageEffects.GetOuterShadowHeight(W, H, 1, 1, 0, 0, -1e30f, 1, 1),
                "shadow height of a huge negative blur");

        // Every query answers every special float, negative and overflowing size without failing.
        Query[] queries = {
            (w, h, f) -> ImageEffects.GetGlowWidth(w, h, w, h, f[0]),
            (w, h, f) -> ImageEffects.GetGlowHeight(w, h, w, h, f[0]),
            (w, h, f) -> ImageEffects.GetOuterShadowWidth(w, h, f[0], f[1], f[2], f[3], f[4], f[5],
                    f[6]),
            (w, h, f) -> ImageEffects.GetOuterShadowHeight(w, h, f[0], f[1], f[2], f[3], f[4],
                    f[5], f[6]),
            (w, h, f) -> ImageEffects.GetReflectionWidth(w, h, f[0], f[1], f[2], f[3], f[4], f[5],
                    f[6]),
            (w, h, f) -> ImageEffects.GetReflectionHeight(w, h, f[7], f[0], f[1], f[2], f[3],
                    f[4], f[5], f[6]),
        };
        float[] usual = {1, 1, 0, 0, 1, 1, 1, 0.5f};
        int[][] sizes = {{W, H}, {-1, -1}, {MIN, MIN}, {MAX, MAX}, {0, 0}, {65536, 65536}};
        for (int q = 0; q < queries.length; q++)
            for (int[] size : sizes)
                for (int i = 0; i < usual.length; i++)
                    for (float value : SPECIAL) {
                        float[] floats = usual.clone();
                        floats[i] = value;
                        try {
                            queries[q].run(size[0], size[1], floats);
                        } catch (Throwable t) {
                            check(false, "query " + q + " " + Arrays.toString(size) + " float " + i
                                    + " = " + value + ": threw " + t);
                        }
                    }

        // Where OuterShadow makes an image for NaN, tiny or negative factors, it has the size the
        // queries give; a factor of 0 or NaN makes none.
        for (float scale : new float[] {Float.NaN, 0, -0.0f, 1e-30f, -1, 3}) {
            int width = ImageEffects.GetOuterShadowWidth(W, H, scale, 1, 0, 0, 1, 1, 1);
            int height = ImageEffects.GetOuterShadowHeight(W, H, scale, 1, 0, 0, 1, 1, 1);
            int[] src = shape(N);
            int[] dst = filled(DST, SENTINEL);
            int[] offset = ImageEffects.OuterShadow(dst, src, W, H, M, (byte) 0, (byte) 0,
                    (byte) 0, 1, 0, 2, 4, scale, 1, 0, 0, false, 0, 0, W, H, 1, 1);
            String label = "OuterShadow scaleX " + scale;
            int written = 0;
            while (written < DST && dst[written] != SENTINEL)
                written++;
            if (Float.isNaN(scale) || scale == 0) {
                expectOffset(0, 0, offset, label + ": no image");
                expectWords(src, Arrays.copyOf(dst, written), label + ": dst holds the source");
            } else {
                check(offset != null && offset.length == 2, label + ": an offset");
                expectEqual(width * height, written, label + ": words written, the queries say "
                        + width + " x " + height);
            }
        }
    }

    private static void expectEqual(int expected, int actual, String label) {
        if (expected != actual) {
            failures++;
            System.out.println("FAILED: " + label + ": got " + actual + ", expected " + expected);
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("quorimageEffects_p");
        nullArrays();
        lengthsAndSizes();
        sameArray();
        rectangles();
        options();
        specialFloats();
        workCeiling();
        sizeQueries();
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}

