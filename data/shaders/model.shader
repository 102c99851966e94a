[PARAMETER]
diffuseMap	tex0	value	default
normalMap	tex1	value	default
specularMap	tex2	value	default
[VERTEX]
/* Models lit per pixel, with the normal map of unit 1 and the specular map
   of unit 2. The render queue passes the tangent as the vertex colour. The
   light is a fixed key light from above and behind the viewer, in eye
   space, with an ambient share that keeps the shaded sides readable. Lines
   are joined without a separator, so this file has block comments only and
   no preprocessor lines. */
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = gl_NormalMatrix * gl_Color.xyz;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D diffuseMap;
uniform sampler2D normalMap;
uniform sampler2D specularMap;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 normal = normalize(eyeNormal);
    vec3 tangent = eyeTangent - normal * dot(normal, eyeTangent);
    /* A vertex without a usable tangent keeps its plain normal. */
    if (dot(tangent, tangent) > 0.000001)
    {
        tangent = normalize(tangent);
        vec3 bitangent = cross(normal, tangent);
        vec3 bump = texture2D(normalMap, uv).xyz * 2.0 - 1.0;
        normal = normalize(tangent * bump.x + bitangent * bump.y + normal * bump.z);
    }
    vec3 toLight = normalize(vec3(0.3, 0.85, 0.45));
    vec3 halfway = normalize(toLight - normalize(eyePosition));
    float gloss = texture2D(specularMap, uv).r;
    float diffuse = max(dot(normal, toLight), 0.0);
    float shine = pow(max(dot(normal, halfway), 0.0), 8.0 + 56.0 * gloss) * gloss * step(0.0001, diffuse);
    vec4 base = texture2D(diffuseMap, uv);
    vec3 color = base.rgb * (0.38 + 0.72 * diffuse) + vec3(0.5) * shine;
    gl_FragColor = vec4(color, base.a);
}
