[PARAMETER]
diffuseMap	tex0	value	default
shadowMap	tex3	value	ShadowMap1
[VERTEX]
/* Models without normal and specular maps (marked no_specialtex in
   data/models.ini): diffuse texture, light 0 per pixel and the shadow map.
   Block comments only: the lines of this file are joined without a separator. */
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
    float diffuse = max(dot(normal, toLight), 0.0);
    float sunlit = shadow2DProj(shadowMap, shadowCoord).r;
    vec4 base = texture2D(diffuseMap, gl_TexCoord[0].st);
    vec3 color = base.rgb * (gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * diffuse * sunlit);
    gl_FragColor = vec4(color, base.a);
}
