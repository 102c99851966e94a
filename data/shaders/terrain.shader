[PARAMETER]
grassMap	tex0	value	grass.png
rockMap	tex4	value	rock.png
sandMap	tex5	value	sand.png
shadowMap	tex1	value	ShadowMap1
shadowMapSize	float	settings	SM1Resolution
waterLevel	float	settings	water_height
[VERTEX]
/* The ground: tile vertices are in world coordinates (the tiles are drawn
   with an identity matrix), so gl_Vertex gives the height and gl_Normal the
   slope. Lit by the sun or the moon (GL_LIGHT0) and shadowed through the
   shadow map of unit 1, whose texture matrix maps a position in eye space
   to its place and depth in that map. Block comments only: the lines of
   this file are joined without a separator. */
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;
varying float height;
varying float flatness;
varying vec2 worldXZ;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    shadowCoord = gl_TextureMatrix[1] * eye;
    height = gl_Vertex.y;
    flatness = normalize(gl_Normal).y;
    worldXZ = gl_Vertex.xz;
    /* The tiles repeat a texture once per grid cell; a quarter of that hides
       the repetition better at the camera's usual distance. */
    gl_TexCoord[0] = gl_MultiTexCoord0 * 0.25;
    /* The water's clip planes are tested against the eye position. */
    gl_ClipVertex = eye;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D grassMap;
uniform sampler2D rockMap;
uniform sampler2D sandMap;
uniform sampler2DShadow shadowMap;
uniform float shadowMapSize;
uniform float waterLevel;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;
varying float height;
varying float flatness;
varying vec2 worldXZ;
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
    /* The triangle's own normal, in the eye's frame and in the world's
       (the view's columns are the world's axes as the eye sees them). */
    vec3 flatNormal = normalize(cross(dFdx(eyePosition), dFdy(eyePosition)));
    flatNormal *= sign(dot(flatNormal, normal));
    vec3 worldNormal = vec3(dot(flatNormal, normalize(gl_ModelViewMatrix[0].xyz)),
                            dot(flatNormal, normalize(gl_ModelViewMatrix[1].xyz)),
                            dot(flatNormal, normalize(gl_ModelViewMatrix[2].xyz)));
    /* Sand along the shore and under water, rock where the ground is steep.
       A bank one cell wide, as the river's, is steep in its triangles while
       the smooth normals at its edges, shared with the flat ground above
       and below, hardly lean: a triangle steeper than about 55 degrees is
       rock too. The tiles' texture coordinates run level with the ground
       and would stretch up such a slope, so the rock lies on the upright
       plane the triangle faces more, along x or along z. */
    vec2 uv = gl_TexCoord[0].st;
    vec3 grass = texture2D(grassMap, uv).rgb;
    vec3 sand = texture2D(sandMap, uv).rgb;
    vec2 upon = abs(worldNormal.x) > abs(worldNormal.z) ? worldXZ.yx : worldXZ;
    float cliff = 1.0 - smoothstep(0.55, 0.65, abs(worldNormal.y));
    vec3 rock = texture2D(rockMap, mix(uv, vec2(upon.x, height) * 0.2, cliff)).rgb;
    float shore = 1.0 - smoothstep(waterLevel + 1.0, waterLevel + 3.0, height);
    float steep = max(1.0 - smoothstep(0.70, 0.85, flatness), cliff);
    vec3 ground = mix(mix(grass, sand, shore), rock, steep);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float facing = max(dot(normal, toLight), 0.0);
    /* The shadows fade out towards the end of the shadow map's reach, on
       every side and in depth, so that the end draws no line; beyond it
       the ground is lit. */
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    vec2 fromMiddle = abs(coord.xy - 0.5) * 2.0;
    float strength = (1.0 - smoothstep(0.75, 1.0, max(fromMiddle.x, fromMiddle.y)))
                   * (1.0 - smoothstep(0.9, 1.0, coord.z)) * step(0.0, coord.z);
    /* The shadow map knows the ground's flat triangles, the light its smooth
       normals. A triangle turned away from the light lies in the shadow of
       the ground in front of it, where the smooth normal may still face the
       light: on a steep bank each such triangle would be a dark band. There
       the smooth light alone shades the ground; the shadows of everything
       else fall on what faces the light. */
    float flatFacing = smoothstep(0.0, 0.2, dot(flatNormal, toLight));
    float lit = mix(1.0, softShadow(coord), strength * flatFacing);
    vec3 light = gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * facing * lit;
    gl_FragColor = vec4(ground * light, 1.0);
}
