import com.quorsoft.TestImageEffects.ImageEffects;
import java.util.Arrays;

/**
 * A first program against the library's jar: greys two pixels, then draws a glow at pixel scale 2
 * into a destination sized by the size queries. The class loads its native library itself.
 */
public final class FirstEffects {
    public static void main(String[] args) {
        // Pixels are 0xAARRGGBB ints with straight alpha: opaque red, half-transparent green.
        int[] pixels = {0xFFFF0000, 0x8000FF00};
        ImageEffects.Grayscale(pixels, 2, 1, false);
        System.out.printf("grey: %08X %08X%n", pixels[0], pixels[1]);

        // The glow's margin is ceil(radius x pixel scale) on each side: the queries take the
        // product.
        int width = 4, height = 3;
        float radius = 2.5f, scaleX = 2.0f, scaleY = 2.0f;
        int[] shape = new int[width * height];
        Arrays.fill(shape, 0xFF3060C0);
        int glowWidth = ImageEffects.GetGlowWidth(0, 0, width, height, radius * scaleX);
        int glowHeight = ImageEffects.GetGlowHeight(0, 0, width, height, radius * scaleY);
        int[] glow = new int[glowWidth * glowHeight];
        int[] at = ImageEffects.Glow(glow, shape, width, height, (byte) 255, (byte) 255,
                (byte) 215, (byte) 0, radius, 0, 0, width, height, scaleX, scaleY);
        System.out.printf("glow: %d x %d at (%d, %d), centre %08X%n", glowWidth, glowHeight,
                at[0], at[1], glow[(glowHeight / 2) * glowWidth + glowWidth / 2]);
    }
}
