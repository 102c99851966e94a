[PARAMETER]
diffuseMap	tex0	value	default
shadowMap	tex1	value	ShadowMap1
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
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;
void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float facing = max(dot(normal, toLight), 0.0);
    /* Outside the area the shadow map covers, everything is lit. */
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    vec3 inside = step(vec3(0.0), coord) * step(coord, vec3(1.0));
    float lit = mix(1.0, shadow2D(shadowMap, coord).r, inside.x * inside.y * inside.z);
    vec3 halfway = normalize(toLight - normalize(eyePosition));
    float shine = pow(max(dot(normal, halfway), 0.0), 24.0) * step(0.0001, facing) * lit;
    vec4 base = texture2D(diffuseMap, gl_TexCoord[0].st);
    vec3 light = gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * facing * lit;
    vec3 color = base.rgb * light + gl_LightSource[0].specular.rgb * shine * 0.2;
    gl_FragColor = vec4(color, base.a);
}
