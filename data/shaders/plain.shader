[PARAMETER]
diffuseMap	tex0	value	default
[VERTEX]
/* Every model that data/models.ini does not list: the diffuse texture lit
   per pixel by the sun or the moon (GL_LIGHT0), without the shadow map.
   It samples unit 0 only, so any normal and specular maps the render queue
   binds to units 1 and 2 do no harm. Block comments only: the lines of
   this file are joined without a separator. */
varying vec3 eyePosition;
varying vec3 eyeNormal;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    /* The water's clip planes are tested against the eye position. */
    gl_ClipVertex = eye;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D diffuseMap;
varying vec3 eyePosition;
varying vec3 eyeNormal;
void main()
{
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float facing = max(dot(normal, toLight), 0.0);
    vec4 base = texture2D(diffuseMap, gl_TexCoord[0].st);
    vec3 light = gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * facing;
    gl_FragColor = vec4(base.rgb * light, base.a);
}
