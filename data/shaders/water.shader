[PARAMETER]
reflectionMap	tex0	value	ReflectionMap
refractionMap	tex1	value	RefractionMap
waveMap	tex2	value	waves.jpg
waveTime	float	value	0
[VERTEX]
/* The water surface. Its vertices are in world coordinates and texture
   matrix 0 maps a world position to its place on the screen, where the
   reflection and refraction images were rendered. The fourth parameter is
   the wave time, which the game rewrites every frame. Block comments only:
   the lines of this file are joined without a separator. */
varying vec4 screenCoord;
varying vec2 worldXZ;
varying vec3 eyePosition;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    screenCoord = gl_TextureMatrix[0] * gl_Vertex;
    worldXZ = gl_Vertex.xz;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D reflectionMap;
uniform sampler2D refractionMap;
uniform sampler2D waveMap;
uniform float waveTime;
varying vec4 screenCoord;
varying vec2 worldXZ;
varying vec3 eyePosition;
void main()
{
    /* Two layers of waves drifting across each other. */
    vec2 drift = vec2(waveTime * 0.011, waveTime * 0.007);
    vec3 wave = texture2D(waveMap, worldXZ * 0.031 + drift).xyz
              + texture2D(waveMap, worldXZ * 0.017 - drift.yx).xyz - 1.0;
    vec3 waveNormal = normalize(vec3(wave.x, wave.z + 1.5, -wave.y));
    vec2 screen = screenCoord.xy / screenCoord.w + wave.xy * 0.02;
    screen = clamp(screen, 0.001, 0.999);
    vec3 reflection = texture2D(reflectionMap, screen).rgb;
    vec3 refraction = texture2D(refractionMap, screen).rgb * vec3(0.55, 0.75, 0.8);
    /* Steep views look into the water, flat ones see the sky mirrored. */
    vec3 normal = normalize(gl_NormalMatrix * waveNormal);
    vec3 toEye = normalize(-eyePosition);
    float fresnel = 0.2 + 0.8 * pow(1.0 - max(dot(normal, toEye), 0.0), 3.0);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float shine = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), 96.0);
    vec3 color = mix(refraction, reflection, fresnel) + gl_LightSource[0].specular.rgb * shine * 0.6;
    gl_FragColor = vec4(color, 1.0);
}
