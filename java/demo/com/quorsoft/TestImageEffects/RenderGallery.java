package com.quorsoft.TestImageEffects;

import java.awt.Color;
import java.awt.Font;
import java.awt.GradientPaint;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.Ellipse2D;
import java.awt.geom.RoundRectangle2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Renders every effect of the library on one shape and writes a gallery: one PNG per effect and
 * a contact sheet of all of them.
 *
 * <pre>
 * java -Djava.library.path=LIBDIR -cp quorImageEffectsDemo.jar:quorImageEffects.jar \
 *     com.quorsoft.TestImageEffects.RenderGallery [--out FOLDER] [shape.png]
 * </pre>
 *
 * Without a PNG it draws a sample shape: an anti-aliased rounded shape with a gradient on a
 * transparent background. BufferedImage.TYPE_INT_ARGB holds exactly the library's pixel words
 * (0xAARRGGBB, straight alpha), so pixels pass to the native methods unchanged. The effects that
 * make a larger image (glow, outer shadow, reflection) get a destination sized by the library's
 * size queries; their PNG is the effect image alone, and the contact sheet draws it with the
 * shape at the offset the effect returned.
 */
public final class RenderGallery {
    private RenderGallery() {}

    // Parameters of the effects that grow the image; the gallery check sizes their files with
    // the same values.
    public static final float GLOW_RADIUS = 10.0f;
    public static final float SHADOW_BLUR = 6.0f, SHADOW_DIRECTION = 45.0f, SHADOW_DISTANCE = 12.0f;
    public static final int SHADOW_ALIGN = 7; // Bottom
    public static final float SHADOW_SCALE_X = 1.0f, SHADOW_SCALE_Y = 0.7f;
    public static final float SHADOW_SKEW_X = -25.0f, SHADOW_SKEW_Y = 0.0f;
    public static final float REFLECTION_END_POS = 0.6f;

    /** The effect files, in the order of the contact sheet (after the shape itself). */
    public static final String[] EFFECTS = {"alpha-mod-fix", "bi-level", "grayscale", "duotone",
            "color-change", "luminance", "soft-edge", "glow", "bevel-round",
            "bevel-gentle-gradient", "bevel-angled", "bevel-angular", "bevel-soft-concave",
            "inner-shadow", "outer-shadow", "reflection", "blend"};
    public static final String SHAPE_FILE = "shape.png", SHEET_FILE = "contact-sheet.png";

    /** An effect image and where it lies relative to the shape's corner. */
    private static final class Rendered {
        final String name;
        final int[] pixels;
        final int width, height, x, y;
        final boolean withShape; // drawn together with the shape on the contact sheet
        final boolean shapeFirst; // the shape under the effect image (reflection) or over it

        Rendered(String name, int[] pixels, int width, int height, int x, int y,
                boolean withShape, boolean shapeFirst) {
            this.name = name;
            this.pixels = pixels;
            this.width = width;
            this.height = height;
            this.x = x;
            this.y = y;
            this.withShape = withShape;
            this.shapeFirst = shapeFirst;
        }
    }

    public static void main(String[] args) throws IOException {
        System.setProperty("java.awt.headless", "true");
        Path out = Paths.get("gallery");
        String input = null;
        for (int i = 0; i < args.length; i++) {
            if (args[i].equals("--out") && i + 1 < args.length)
                out = Paths.get(args[++i]);
            else if (args[i].startsWith("-"))
                usage("unknown option " + args[i]);
            else if (input == null)
                input = args[i];
            else
                usage("more than one input");
        }
        BufferedImage shape = input == null ? sampleShape() : readPng(input);
        List<Path> written = render(shape, out);
        System.out.println("Wrote " + written.size() + " images to " + out.toAbsolutePath());
        System.out.println("Contact sheet: " + out.resolve(SHEET_FILE).toAbsolutePath());
    }

    private static void usage(String problem) {
        System.err.println(problem);
        System.err.println("usage: RenderGallery [--out FOLDER] [shape.png]");
        System.exit(2);
    }

    private static BufferedImage readPng(String file) throws IOException {
        BufferedImage image = ImageIO.read(new File(file));
        if (image == null)
            throw new IOException("not an image ImageIO can read: " + file);
        return image;
    }

    /** A rounded card with a round notch, filled with a diagonal gradient, on transparency. */
    public static BufferedImage sampleShape() {
        BufferedImage image = new BufferedImage(240, 160, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setPaint(new GradientPaint(20, 20, new Color(255, 140, 40), 220, 140,
                new Color(60, 90, 220)));
        g.fill(new RoundRectangle2D.Float(20, 20, 200, 120, 48, 48));
        g.setComposite(java.awt.AlphaComposite.Clear);
        g.fill(new Ellipse2D.Float(150, 45, 44, 44));
        g.dispose();
        return image;
    }

    private static int[] pixelsOf(BufferedImage image) {
        int w = image.getWidth(), h = image.getHeight();
        return image.getRGB(0, 0, w, h, null, 0, w); // 0xAARRGGBB, not premultiplied
    }

    private static BufferedImage imageOf(int[] pixels, int width, int height) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, width, height, pixels, 0, width);
        return image;
    }

    private static byte b(int component) {
        return (byte) component;
    }

    /** Renders every effect of `shape` into `out`; returns the files written. */
    public static List<Path> render(BufferedImage shape, Path out) throws IOException {
        final int w = shape.getWidth(), h = shape.getHeight();
        final int[] source = pixelsOf(shape);
        List<Rendered> results = new ArrayList<>();

        results.add(same("alpha-mod-fix", ImageEffects.AlphaModFix(source.clone(), w, h, 0.5f), w, h));
        results.add(same("bi-level", ImageEffects.BiLevel(source.clone(), w, h, 0.5f), w, h));
        results.add(same("grayscale", ImageEffects.Grayscale(source.clone(), w, h, false), w, h));
        results.add(same("duotone", ImageEffects.Duotone(source.clone(), w, h, b(255), b(20),
                b(30), b(90), b(255), b(255), b(220), b(150)), w, h));
        int centre = source[(h / 2) * w + w / 2];
        results.add(same("color-change", ImageEffects.ColorChange(source.clone(), w, h,
                b(centre >>> 24), b(centre >> 16), b(centre >> 8), b(centre), b(255), b(40),
                b(200), b(90), false), w, h));
        results.add(same("luminance", ImageEffects.Luminance(source.clone(), w, h, 0.2f, 0.4f), w, h));
        results.add(same("soft-edge", ImageEffects.SoftEdge(source.clone(), w, h, 12.0f, 1.0f, 1.0f), w, h));

        int glowWidth = ImageEffects.GetGlowWidth(0, 0, w, h, GLOW_RADIUS);
        int glowHeight = ImageEffects.GetGlowHeight(0, 0, w, h, GLOW_RADIUS);
        int[] glow = new int[glowWidth * glowHeight];
        int[] glowAt = ImageEffects.Glow(glow, source, w, h, b(255), b(255), b(215), b(0),
                GLOW_RADIUS, 0, 0, w, h, 1.0f, 1.0f);
        results.add(new Rendered("glow", glow, glowWidth, glowHeight, glowAt[0], glowAt[1], true,
                false));

        String[] bevels = {"bevel-round", "bevel-gentle-gradient", "bevel-angled",
                "bevel-angular", "bevel-soft-concave"};
        int[] kinds = {1, 2, 4, 5, 6};
        for (int i = 0; i < kinds.length; i++)
            results.add(same(bevels[i], ImageEffects.Bevel(source.clone(), w, h, kinds[i], 1.0f,
                    1.0f), w, h));

        results.add(same("inner-shadow", ImageEffects.InnerShadow(source.clone(), w, h, b(200),
                b(0), b(0), b(0), 6.0f, 45.0f, 6.0f, 1.0f, 1.0f), w, h));

        int shadowWidth = ImageEffects.GetOuterShadowWidth(w, h, SHADOW_SCALE_X, SHADOW_SCALE_Y,
                SHADOW_SKEW_X, SHADOW_SKEW_Y, SHADOW_BLUR, 1.0f, 1.0f);
        int shadowHeight = ImageEffects.GetOuterShadowHeight(w, h, SHADOW_SCALE_X,
                SHADOW_SCALE_Y, SHADOW_SKEW_X, SHADOW_SKEW_Y, SHADOW_BLUR, 1.0f, 1.0f);
        int[] shadow = new int[shadowWidth * shadowHeight];
        int[] shadowAt = ImageEffects.OuterShadow(shadow, source, w, h, b(150), b(0), b(0), b(0),
                SHADOW_BLUR, SHADOW_DIRECTION, SHADOW_DISTANCE, SHADOW_ALIGN, SHADOW_SCALE_X,
                SHADOW_SCALE_Y, SHADOW_SKEW_X, SHADOW_SKEW_Y, false, 0, 0, w, h, 1.0f, 1.0f);
        results.add(new Rendered("outer-shadow", shadow, shadowWidth, shadowHeight, shadowAt[0],
                shadowAt[1], true, false));

        int reflectionWidth = ImageEffects.GetReflectionWidth(w, h, 1.0f, -1.0f, 0.0f, 0.0f,
                0.0f, 1.0f, 1.0f);
        int reflectionHeight = ImageEffects.GetReflectionHeight(w, h, REFLECTION_END_POS, 1.0f,
                -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
        int[] reflection = new int[reflectionWidth * reflectionHeight];
        // Mirrored (scaleY -1) about the shape's bottom edge (align 7), 2 pixels below it; the
        // factors place the reflection, whose pixels are flipped by the effect itself.
        int[] reflectionAt = ImageEffects.Reflection(reflection, source, w, h, 0.0f, 90.0f, 2.0f,
                7, 0.7f, 0.0f, 0.0f, REFLECTION_END_POS, 90.0f, 1.0f, -1.0f, 0.0f, 0.0f, false, 0,
                0, w, h, 1.0f, 1.0f);
        results.add(new Rendered("reflection", reflection, reflectionWidth, reflectionHeight,
                reflectionAt[0], reflectionAt[1], true, true));

        results.add(same("blend", ImageEffects.Blend(stripes(w, h), w, h, source.clone(), w, h,
                2, 1.0f), w, h));

        Files.createDirectories(out);
        List<Path> written = new ArrayList<>();
        written.add(write(shape, out.resolve(SHAPE_FILE)));
        for (Rendered r : results)
            written.add(write(imageOf(r.pixels, r.width, r.height), out.resolve(r.name + ".png")));
        written.add(write(contactSheet(shape, results), out.resolve(SHEET_FILE)));
        return written;
    }

    private static Rendered same(String name, int[] pixels, int w, int h) {
        return new Rendered(name, pixels, w, h, 0, 0, false, false);
    }

    /** An opaque background of soft diagonal stripes, for the blend. */
    private static int[] stripes(int w, int h) {
        int[] pixels = new int[w * h];
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                pixels[y * w + x] = ((x + y) / 12) % 2 == 0 ? 0xFFF2E8D0 : 0xFFB8D8C8;
        return pixels;
    }

    private static Path write(BufferedImage image, Path file) throws IOException {
        if (!ImageIO.write(image, "png", file.toFile()))
            throw new IOException("no PNG writer");
        return file;
    }

    /** The height of the band under each cell of the contact sheet that holds its caption. */
    private static final int CAPTION_HEIGHT = 18;

    /**
     * The font of the captions, or null where the machine has none (a headless JDK without
     * fontconfig fonts fails on the first use of a font, with an Error or a RuntimeException
     * depending on the JDK): the sheet is then drawn without captions.
     */
    private static Font captionFont(Graphics2D g) {
        try {
            Font font = new Font(Font.SANS_SERIF, Font.PLAIN, 12);
            g.getFontMetrics(font).stringWidth("glow"); // loads the font
            return font;
        } catch (RuntimeException | Error e) {
            System.out.println("No font for the captions (" + e + "); contact sheet without them");
            return null;
        }
    }

    /**
     * All results in a grid, the shape first, each on a checkerboard that shows transparency and
     * captioned with its effect's name. A cell is large enough for every effect drawn together
     * with the shape at its offset.
     */
    private static BufferedImage contactSheet(BufferedImage shape, List<Rendered> results) {
        int w = shape.getWidth(), h = shape.getHeight();
        int left = 0, top = 0, right = w, bottom = h;
        for (Rendered r : results) {
            left = Math.min(left, r.x);
            top = Math.min(top, r.y);
            right = Math.max(right, r.x + r.width);
            bottom = Math.max(bottom, r.y + r.height);
        }
        final int pad = 12, columns = 6;
        int cellWidth = right - left + 2 * pad;
        int cellHeight = bottom - top + 2 * pad + CAPTION_HEIGHT;
        int cells = results.size() + 1, rows = (cells + columns - 1) / columns;
        int sheetWidth = columns * cellWidth, sheetHeight = rows * cellHeight;
        // The checkerboard, the caption bands and the cell borders are set as pixels: far cheaper
        // than thousands of small fills.
        int[] background = new int[sheetWidth * sheetHeight];
        for (int y = 0; y < sheetHeight; y++)
            for (int x = 0; x < sheetWidth; x++) {
                int u = x % cellWidth, v = y % cellHeight;
                boolean border = u == 0 || v == 0 || u == cellWidth - 1 || v == cellHeight - 1;
                boolean caption = v >= cellHeight - CAPTION_HEIGHT;
                background[y * sheetWidth + x] = border ? 0xFF909090
                        : caption ? 0xFFFFFFFF
                        : ((u / 8 + v / 8) % 2 == 0 ? 0xFFEEEEEE : 0xFFD0D0D0);
            }
        BufferedImage sheet = imageOf(background, sheetWidth, sheetHeight);
        Graphics2D g = sheet.createGraphics();
        Font font = captionFont(g);
        if (font != null) {
            g.setFont(font);
            g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
                    RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        }
        for (int cell = 0; cell < cells; cell++) {
            int cx = (cell % columns) * cellWidth, cy = (cell / columns) * cellHeight;
            int sx = cx + pad - left, sy = cy + pad - top; // where the shape's corner goes
            if (font != null) {
                g.setColor(Color.BLACK);
                g.drawString(cell == 0 ? "shape" : results.get(cell - 1).name, cx + pad,
                        cy + cellHeight - 5);
            }
            if (cell == 0) {
                g.drawImage(shape, sx, sy, null);
                continue;
            }
            Rendered r = results.get(cell - 1);
            BufferedImage image = imageOf(r.pixels, r.width, r.height);
            if (r.withShape && r.shapeFirst)
                g.drawImage(shape, sx, sy, null);
            g.drawImage(image, sx + r.x, sy + r.y, null);
            if (r.withShape && !r.shapeFirst)
                g.drawImage(shape, sx, sy, null);
        }
        g.dispose();
        System.out.println("Contact sheet, " + columns + " per row: shape, "
                + String.join(", ", EFFECTS));
        return sheet;
    }
}
