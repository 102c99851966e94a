[PARAMETER]
reflectionMap	tex0	value	ReflectionMap
refractionMap	tex1	value	RefractionMap
waveMap	tex2	value	waves.jpg
waveTime	float	value	0
refractionDepth	tex3	value	RefractionDepth
[VERTEX]
/* The water surface. Its vertices are in world coordinates and texture
   matrix 0 maps a world position to its place on the screen (0 to 1), where
   the reflection and refraction images were rendered, the refraction with
   its depths. The fourth parameter is the wave time, which the game
   rewrites every frame. Block comments
   only: the lines of this file are joined without a separator. */
varying vec4 screenCoord;
varying vec2 worldXZ;
varying vec3 eyePosition;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    screenCoord = gl_TextureMatrix[0] * gl_Vertex;
    worldXZ = gl_Vertex.xz;
    gl_ClipVertex = eye;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D reflectionMap;
uniform sampler2D refractionMap;
uniform sampler2D waveMap;
uniform float waveTime;
uniform sampler2D refractionDepth;
varying vec4 screenCoord;
varying vec2 worldXZ;
varying vec3 eyePosition;
/* How far what the refraction shows at a place of the screen lies beyond
   the surface, through the water along the view: from the depth there, as
   a distance along the view axis by the camera's projection, less the
   surface's. Where the refraction drew nothing its depth is the far
   plane's: deep water. */
float waterBelow(vec2 screen, float surfaceDistance)
{
    float depth = texture2D(refractionDepth, screen).r * 2.0 - 1.0;
    float distance = gl_ProjectionMatrix[3][2] / (depth + gl_ProjectionMatrix[2][2]);
    return max(distance - surfaceDistance, 0.0) * length(eyePosition) / surfaceDistance;
}
void main()
{
    /* Two layers of the tileable wave normals drifting across each other;
       their sum, halved, is one normal in the map's frame: x along world x,
       y along world z, z up. */
    vec2 drift = vec2(waveTime * 0.011, waveTime * 0.007);
    vec3 wave = texture2D(waveMap, worldXZ * 0.031 + drift).xyz
              + texture2D(waveMap, worldXZ * 0.017 - drift.yx).xyz - 1.0;
    vec3 waveNormal = normalize(vec3(wave.x, wave.z + 1.5, wave.y));
    /* The waves shift the lookups less with distance, so the far water does
       not shimmer, and the refraction's less, the less so the shallower the
       water: at the shore a shifted lookup would fall beside what lies
       under the water, on what the refraction clipped away, and the part of
       a post below the water would stand apart from the part above. */
    float viewDistance = length(eyePosition);
    float surfaceDistance = max(-eyePosition.z, 0.01);
    vec2 shift = wave.xy * (1.0 / (viewDistance + 20.0));
    vec2 still = screenCoord.xy / screenCoord.w;
    vec2 above = clamp(still + shift, 0.001, 0.999);
    float water = waterBelow(clamp(still, 0.001, 0.999), surfaceDistance);
    vec2 below = clamp(still + shift * (0.5 * clamp(water * 0.5, 0.0, 1.0)), 0.001, 0.999);
    vec3 reflection = texture2D(reflectionMap, above).rgb;
    /* What lies below fades with the water in between into the colour of
       deep water in the light of the moment, as the plain images show it
       while the passes do not run. */
    vec3 deepWater = vec3(0.06, 0.16, 0.19)
                   * min(gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb, vec3(1.0));
    float murk = 1.0 - exp(-0.3 * water);
    vec3 refraction = mix(texture2D(refractionMap, below).rgb * vec3(0.55, 0.75, 0.8), deepWater, murk);
    /* Fresnel: looking steeply down shows what lies below, a glancing view
       mirrors the world above. */
    vec3 normal = normalize(gl_NormalMatrix * waveNormal);
    vec3 toEye = normalize(-eyePosition);
    float facing = max(dot(normal, toEye), 0.0);
    float fresnel = 0.08 + 0.92 * pow(1.0 - facing, 4.0);
    /* The sun's glitter: light 0 as the lighting sets it, a direction when
       its w is 0 and a place otherwise. */
    vec4 light = gl_LightSource[0].position;
    vec3 toLight = normalize(light.w == 0.0 ? light.xyz : light.xyz - eyePosition);
    float shine = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), 96.0);
    vec3 color = mix(refraction, reflection, fresnel) + gl_LightSource[0].specular.rgb * shine * 0.5;
    gl_FragColor = vec4(color, 1.0);
}
