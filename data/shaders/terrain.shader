[PARAMETER]
grassMap	tex0	value	grass.png
rockMap	tex4	value	rock.png
sandMap	tex5	value	sand.png
waterLevel	float	settings	water_height
[VERTEX]
/* The ground: tile vertices are in world coordinates (the tiles are drawn
   with an identity matrix), so gl_Vertex gives the height and gl_Normal the
   slope. Lit by the models' fixed key light, in eye space. Block comments
   only: the lines of this file are joined without a separator. */
varying vec3 eyeNormal;
varying float height;
varying float flatness;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    height = gl_Vertex.y;
    flatness = normalize(gl_Normal).y;
    /* The tiles repeat a texture once per grid cell; a quarter of that hides
       the repetition better at the camera's usual distance. */
    gl_TexCoord[0] = gl_MultiTexCoord0 * 0.25;
    gl_Position = gl_ProjectionMatrix * eye;
}
[FRAGMENT]
uniform sampler2D grassMap;
uniform sampler2D rockMap;
uniform sampler2D sandMap;
uniform float waterLevel;
varying vec3 eyeNormal;
varying float height;
varying float flatness;
void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 grass = texture2D(grassMap, uv).rgb;
    vec3 rock = texture2D(rockMap, uv).rgb;
    vec3 sand = texture2D(sandMap, uv).rgb;
    /* Sand along the shore and under water, rock where the ground is steep. */
    float shore = 1.0 - smoothstep(waterLevel + 1.0, waterLevel + 3.0, height);
    float steep = 1.0 - smoothstep(0.70, 0.85, flatness);
    vec3 ground = mix(mix(grass, sand, shore), rock, steep);
    vec3 normal = normalize(eyeNormal);
    vec3 toLight = normalize(vec3(0.3, 0.85, 0.45));
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 color = ground * (0.38 + 0.72 * diffuse);
    gl_FragColor = vec4(color, 1.0);
}
