package com.quorsoft.TestImageEffects;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import javax.imageio.ImageIO;

/**
 * Runs the demonstration on its built-in shape into the folder given as the argument, then checks
 * that every file was written as a readable PNG, and that the files of the effects that grow the
 * image have the sizes the size queries give for the demonstration's parameters.
 */
public final class GalleryCheck {
    private static int failures = 0;

    private static void check(boolean condition, String label) {
        if (!condition) {
            failures++;
            System.out.println("FAILED: " + label);
        }
    }

    private static BufferedImage read(Path file) throws Exception {
        if (!Files.isRegularFile(file)) {
            check(false, file + " written");
            return null;
        }
        BufferedImage image = ImageIO.read(file.toFile());
        check(image != null, file + " is a PNG");
        return image;
    }

    private static void expectSize(Path file, int width, int height) throws Exception {
        BufferedImage image = read(file);
        if (image != null)
            check(image.getWidth() == width && image.getHeight() == height,
                    file.getFileName() + " is " + image.getWidth() + " x " + image.getHeight()
                            + ", the queries say " + width + " x " + height);
    }

    public static void main(String[] args) throws Exception {
        Path out = Paths.get(args[0]);
        for (String name : RenderGallery.EFFECTS)
            Files.deleteIfExists(out.resolve(name + ".png"));
        RenderGallery.main(new String[] {"--out", out.toString()});

        BufferedImage shape = RenderGallery.sampleShape();
        int w = shape.getWidth(), h = shape.getHeight();
        read(out.resolve(RenderGallery.SHAPE_FILE));
        read(out.resolve(RenderGallery.SHEET_FILE));
        // Every effect drew something, and those that keep the size changed the shape.
        int[] original = shape.getRGB(0, 0, w, h, null, 0, w);
        for (String name : RenderGallery.EFFECTS) {
            BufferedImage image = read(out.resolve(name + ".png"));
            if (image == null)
                continue;
            int[] pixels = image.getRGB(0, 0, image.getWidth(), image.getHeight(), null, 0,
                    image.getWidth());
            check(Arrays.stream(pixels).anyMatch(p -> (p >>> 24) != 0), name + " is not empty");
            if (image.getWidth() == w && image.getHeight() == h)
                check(!Arrays.equals(pixels, original), name + " changed the shape");
        }

        expectSize(out.resolve("glow.png"),
                ImageEffects.GetGlowWidth(0, 0, w, h, RenderGallery.GLOW_RADIUS),
                ImageEffects.GetGlowHeight(0, 0, w, h, RenderGallery.GLOW_RADIUS));
        expectSize(out.resolve("outer-shadow.png"),
                ImageEffects.GetOuterShadowWidth(w, h, RenderGallery.SHADOW_SCALE_X,
                        RenderGallery.SHADOW_SCALE_Y, RenderGallery.SHADOW_SKEW_X,
                        RenderGallery.SHADOW_SKEW_Y, RenderGallery.SHADOW_BLUR, 1, 1),
                ImageEffects.GetOuterShadowHeight(w, h, RenderGallery.SHADOW_SCALE_X,
                        RenderGallery.SHADOW_SCALE_Y, RenderGallery.SHADOW_SKEW_X,
                        RenderGallery.SHADOW_SKEW_Y, RenderGallery.SHADOW_BLUR, 1, 1));
        expectSize(out.resolve("reflection.png"), w, ImageEffects.GetReflectionHeight(w, h,
                RenderGallery.REFLECTION_END_POS, 1, 1, 0, 0, 0, 1, 1));

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("gallery checked");
    }
}
