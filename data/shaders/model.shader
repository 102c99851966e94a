[PARAMETER]
diffuseMap	tex0	value	default
normalMap	tex1	value	default
specularMap	tex2	value	default
shadowMap	tex3	value	ShadowMap1
[VERTEX]
/* Models lit per pixel by the sun or moon (light 0, a point light far away),
   with the normal map of unit 1 and the specular map of unit 2. The render
   queue passes the tangent as the vertex colour. Lines are joined without a
   separator, so this file has block comments only and no preprocessor lines. */
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec4 shadowCoord;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyeTangent = gl_NormalMatrix * gl_Color.xyz;
    /* Texture matrix 1 maps eye coordinates into the shadow map. */
    shadowCoord = gl_TextureMatrix[1] * eye;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D diffuseMap;
uniform sampler2D normalMap;
uniform sampler2D specularMap;
uniform sampler2DShadow shadowMap;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec4 shadowCoord;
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
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition);
    vec3 halfway = normalize(toLight - normalize(eyePosition));
    float gloss = texture2D(specularMap, uv).r;
    float diffuse = max(dot(normal, toLight), 0.0);
    float shine = pow(max(dot(normal, halfway), 0.0), 8.0 + 56.0 * gloss) * gloss * step(0.0001, diffuse);
    float sunlit = shadow2DProj(shadowMap, shadowCoord).r;
    vec4 base = texture2D(diffuseMap, uv);
    vec3 color = base.rgb * (gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * diffuse * sunlit)
               + gl_LightSource[0].specular.rgb * shine * sunlit;
    gl_FragColor = vec4(color, base.a);
}
