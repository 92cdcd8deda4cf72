#version 440
// The patterned panel in one pass: the card fill, the vertical wash over it, and the tile grid
// coloured by the wash (each tile's coverage takes the wash's colour and opacity at its
// height), clipped to the panel's rounded corners. Colours arrive straight, not premultiplied;
// the result is premultiplied.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 panelSize;
    vec4 grid;      // origin x, origin y, step x, step y
    vec4 tiles;     // tile width, tile height, columns, rows (0 columns: no pattern)
    vec4 cardColor;
    vec4 topColor;
    vec4 bottomColor;
    float radius;
};

// One cell of the tile grid as it repeats: the tile with its neighbours' overlaps under it.
layout(binding = 1) uniform sampler2D pattern;

void main()
{
    vec2 p = qt_TexCoord0 * panelSize;
    vec4 wash = mix(topColor, bottomColor, clamp(qt_TexCoord0.y, 0.0, 1.0));

    vec4 color = vec4(cardColor.rgb * cardColor.a, cardColor.a);
    color = vec4(wash.rgb * wash.a, wash.a) + color * (1.0 - wash.a);

    if (tiles.z > 0.0) {
        float coverage = texture(pattern, fract((p - grid.xy) / grid.zw)).a;
        float alpha = coverage * wash.a;
        color = vec4(wash.rgb * alpha, alpha) + color * (1.0 - alpha);
    }

    if (radius > 0.0) {
        vec2 half_ = panelSize * 0.5;
        vec2 q = abs(p - half_) - (half_ - vec2(radius));
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        color *= clamp(0.5 - distance, 0.0, 1.0);
    }
    fragColor = color * qt_Opacity;
}
