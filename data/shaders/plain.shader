[PARAMETER]
diffuseMap	tex0	value	default
[VERTEX]
/* Models without normal and specular maps (marked no_specialtex in
   data/models.ini): the diffuse texture under the models' fixed key light,
   per pixel. Block comments only: the lines of this file are joined without
   a separator. */
varying vec3 eyeNormal;
void main()
{
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
[FRAGMENT]
uniform sampler2D diffuseMap;
varying vec3 eyeNormal;
void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(vec3(0.3, 0.85, 0.45));
    float diffuse = max(dot(normal, toLight), 0.0);
    vec4 base = texture2D(diffuseMap, gl_TexCoord[0].st);
    gl_FragColor = vec4(base.rgb * (0.38 + 0.72 * diffuse), base.a);
}
