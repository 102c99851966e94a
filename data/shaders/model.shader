[PARAMETER]
diffuseMap	tex0	value	default
shadowMap	tex1	value	ShadowMap1
shadowMapSize	float	settings	SM1Resolution
[VERTEX]
/* Models lit per pixel by the sun or the moon (GL_LIGHT0, placed and
   coloured by the day-and-night cycle) and shadowed through the shadow map
   of unit 1: texture matrix 1 maps a position in eye space to its place and
   depth in that map. Unit 1 holds the shadow map, so models drawn with this
   shader are marked no_specialtex in data/models.ini: the render queue
   would bind a normal map there. Lines are joined without a separator, so
   this file has block comments only and no preprocessor lines. */
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    shadowCoord = gl_TextureMatrix[1] * eye;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    /* The water's clip planes are tested against the eye position. */
    gl_ClipVertex = eye;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D diffuseMap;
uniform sampler2DShadow shadowMap;
uniform float shadowMapSize;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;
/* The shadow map's share of light at a point, filtered over about three
   texels: four lookups, each already filtered over the two by two texels
   around it, placed and weighted so that together they weigh the texels
   with a smooth bell. A lookup of one texel would draw the map's grid as
   steps along the edges of the shadows. */
float softShadow(vec3 coord)
{
    float size = max(shadowMapSize, 1.0);
    vec2 texels = coord.xy * size + 0.5;
    vec2 corner = floor(texels);
    vec2 along = texels - corner;
    vec2 base = (corner - 0.5) / size;
    vec2 nearWeight = 3.0 - 2.0 * along;
    vec2 farWeight = 1.0 + 2.0 * along;
    vec2 nearOffset = ((2.0 - along) / nearWeight - 1.0) / size;
    vec2 farOffset = (along / farWeight + 1.0) / size;
    float sum = nearWeight.x * nearWeight.y
                  * shadow2D(shadowMap, vec3(base + nearOffset, coord.z)).r
              + farWeight.x * nearWeight.y
                  * shadow2D(shadowMap, vec3(base + vec2(farOffset.x, nearOffset.y), coord.z)).r
              + nearWeight.x * farWeight.y
                  * shadow2D(shadowMap, vec3(base + vec2(nearOffset.x, farOffset.y), coord.z)).r
              + farWeight.x * farWeight.y
                  * shadow2D(shadowMap, vec3(base + farOffset, coord.z)).r;
    return sum / 16.0;
}
void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float facing = max(dot(normal, toLight), 0.0);
    /* The shadows fade out towards the end of the shadow map's reach, on
       every side and in depth, so that the end draws no line; beyond it
       everything is lit. */
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    vec2 fromMiddle = abs(coord.xy - 0.5) * 2.0;
    float strength = (1.0 - smoothstep(0.75, 1.0, max(fromMiddle.x, fromMiddle.y)))
                   * (1.0 - smoothstep(0.9, 1.0, coord.z)) * step(0.0, coord.z);
    float lit = mix(1.0, softShadow(coord), strength);
    vec3 halfway = normalize(toLight - normalize(eyePosition));
    float shine = pow(max(dot(normal, halfway), 0.0), 24.0) * step(0.0001, facing) * lit;
    vec4 base = texture2D(diffuseMap, gl_TexCoord[0].st);
    vec3 light = gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * facing * lit;
    vec3 color = base.rgb * light + gl_LightSource[0].specular.rgb * shine * 0.2;
    gl_FragColor = vec4(color, base.a);
}
