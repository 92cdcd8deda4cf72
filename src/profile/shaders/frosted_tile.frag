#version 440
// A header tile's frosted backdrop: the low-resolution copy of what lies behind the tile,
// smoothed by a 5 by 5 Gaussian (sigma of two texels of that copy) and cut to the tile's
// rounded shape with an anti-aliased edge.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;     // one texel of the copy, in texture coordinates
    vec2 boxSize;   // the tile's size in pixels
    float radius;   // its corner radius in pixels
};

layout(binding = 1) uniform sampler2D backdrop;

float roundedBoxAlpha(vec2 point)
{
    vec2 half_ = boxSize * 0.5;
    vec2 q = abs(point - half_) - (half_ - vec2(radius));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return clamp(0.5 - outside, 0.0, 1.0);
}

void main()
{
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            float w = exp(-float(dx * dx + dy * dy) / 8.0);
            sum += texture(backdrop, qt_TexCoord0 + vec2(float(dx), float(dy)) * texel) * w;
            weights += w;
        }
    }
    fragColor = (sum / weights) * (roundedBoxAlpha(qt_TexCoord0 * boxSize) * qt_Opacity);
}
