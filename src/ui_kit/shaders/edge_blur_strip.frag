#version 440
// One blurred strip along a view's edge: the strip's low-resolution copy, smoothed back up by
// the sampler, faded from the outer edge inwards by up to four stops (offset, alpha).

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 across;   // offset from the outer edge = across.x * u + across.y * v + across.z
    vec4 offsets;
    vec4 alphas;
    float stopCount;
};

layout(binding = 1) uniform sampler2D blurred;

float fadeAt(float t)
{
    float last = alphas[0];
    if (t <= offsets[0])
        return last;
    for (int i = 1; i < 4; ++i) {
        if (float(i) >= stopCount)
            break;
        if (t <= offsets[i]) {
            float span = offsets[i] - offsets[i - 1];
            float share = span > 0.0 ? (t - offsets[i - 1]) / span : 1.0;
            return mix(alphas[i - 1], alphas[i], share);
        }
        last = alphas[i];
    }
    return last;
}

void main()
{
    float t = across.x * qt_TexCoord0.x + across.y * qt_TexCoord0.y + across.z;
    fragColor = texture(blurred, qt_TexCoord0) * (fadeAt(t) * qt_Opacity);
}
