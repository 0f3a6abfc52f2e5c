# Writes the web site twice with platform/web/site.cmake, over stand-ins for the script, the
# WebAssembly and the asset folder: once with the web advertising provider, once without. Fails
# unless the page's Content-Security-Policy names the provider's origins for scripts,
# connections, pictures and frames in the first, names no other origin than the site's in the
# second (pictures may also be data: URLs, as the first screen's are), and files.js carries each
# build's advertising settings.
#   cmake -DSOURCE_DIR=<project> -DWORK=<scratch folder> -DNODE=<node> -P CheckSitePolicy.cmake
set(origins "https://ads.example.com https://frames.example.net")
set(web_config "{\"provider\": \"web\", \"client\": \"ca-pub-1\", \"script\": \"https://ads.example.com/a.js\"}")

function(write_site name config ad_origins)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/assets/line.svg "<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
  file(WRITE ${dir}/linked/halka.js "")
  file(WRITE ${dir}/linked/halka.wasm "")
  file(WRITE ${dir}/ads.cmake
       "set(AD_CONFIG [==[${config}]==])\nset(AD_ORIGINS [==[${ad_origins}]==])\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE_DIR}/web
            -DSTATIC=index.html,page.js,sw.js,manifest.webmanifest -DLINKED=${dir}/linked
            -DASSETS=${dir}/assets
            -DSITE=${dir}/site -DAD_SETTINGS=${dir}/ads.cmake -DNODE=${NODE}
            -P ${SOURCE_DIR}/platform/web/site.cmake
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "site.cmake failed for the ${name} build")
  endif()
  file(READ ${dir}/site/index.html page)
  string(REGEX MATCH "Content-Security-Policy\" content=\"[^\"]*" policy "${page}")
  if(NOT policy)
    message(FATAL_ERROR "the ${name} build's page has no Content-Security-Policy")
  endif()
  file(READ ${dir}/site/files.js files)
  if(NOT files MATCHES "self\\.halkaAdConfig = ([^\n]*);")
    message(FATAL_ERROR "the ${name} build's files.js has no advertising settings")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL config)
    message(FATAL_ERROR "the ${name} build's files.js says ${CMAKE_MATCH_1}, not ${config}")
  endif()
  set(policy "${policy}" PARENT_SCOPE)
endfunction()

function(expect policy directive sources)
  if(NOT policy MATCHES "${directive} ${sources};")
    message(FATAL_ERROR "expected '${directive} ${sources}' in: ${policy}")
  endif()
endfunction()

write_site(web "${web_config}" "${origins}")
# The page's one inline script is allowed by its hash (checked against the script by the site's
# browser tests).
set(inline "'sha256-[A-Za-z0-9+/]+=*'")
expect("${policy}" script-src "'self' ${inline} 'wasm-unsafe-eval' ${origins}")
expect("${policy}" connect-src "'self' ${origins}")
expect("${policy}" img-src "'self' data: ${origins}")
expect("${policy}" frame-src "${origins}")
expect("${policy}" child-src "${origins}")

write_site(none "{\"provider\": \"none\"}" "")
if(policy MATCHES "https?:|{{")
  message(FATAL_ERROR "a build without the provider allows other origins: ${policy}")
endif()
expect("${policy}" script-src "'self' ${inline} 'wasm-unsafe-eval'")
expect("${policy}" img-src "'self' data:")
expect("${policy}" frame-src "'none'")
