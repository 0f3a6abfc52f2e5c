# Writes the web site with platform/web/site.cmake over a stand-in for the linker's script, the
# WebAssembly and the asset folder. Without terser, fails unless the site's scripts are the
# sources byte for byte (after the lines the build puts in front of halka.js and sw.js)
# and the build says so exactly once. With terser (NODE and TERSER given and
# installed: npm ci in platform/web), fails unless the script is minified and still works: the
# names declared at the top of the KEEP file are still globals, the glue's unused code is gone.
#   cmake -DSOURCE_DIR=<project> -DWORK=<scratch folder> [-DNODE=<node>] -P CheckSiteScripts.cmake
set(terser ${SOURCE_DIR}/platform/web/node_modules/terser/bin/terser)

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/assets/line.svg "<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
file(WRITE ${WORK}/ads.cmake "set(AD_CONFIG [==[{\"provider\": \"none\"}]==])\nset(AD_ORIGINS \"\")\n")
file(WRITE ${WORK}/linked/halka.wasm "")
# The shape of the linked script: Module, then a --pre-js file's global, then the glue.
file(WRITE ${WORK}/shared.js "var halkaShared = (function () {\n"
                             "  return {seven: function () { return glueHelper(3) + 4; }};\n"
                             "})();\n")
file(READ ${WORK}/shared.js shared)
file(WRITE ${WORK}/linked/halka.js
     "var Module = typeof Module != \"undefined\" ? Module : {};\n${shared}"
     "function glueHelper(value) { return value; }\n"
     "function glueUnused() { return \"never called\"; }\n")

function(write_site terser_path)
  file(REMOVE_RECURSE ${WORK}/site)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE_DIR}/web
            -DSTATIC=index.html,page.js,sw.js,manifest.webmanifest -DLINKED=${WORK}/linked
            -DASSETS=${WORK}/assets -DSITE=${WORK}/site -DAD_SETTINGS=${WORK}/ads.cmake
            -DNODE=${NODE} -DTERSER=${terser_path} -DKEEP=${WORK}/shared.js
            -P ${SOURCE_DIR}/platform/web/site.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "site.cmake failed with terser at ${terser_path}: ${err}")
  endif()
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

write_site(${WORK}/no-terser/bin/terser)
foreach(pair page.js:${SOURCE_DIR}/web/page.js sw.js:${SOURCE_DIR}/web/sw.js
             halka.js:${WORK}/linked/halka.js)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  file(READ ${WORK}/site/${name} written)
  file(READ ${source} expected)
  string(REGEX REPLACE "^self\\.halkaScriptVersion = \"[0-9a-f]+\";\n" "" written "${written}")
  string(REGEX REPLACE "^self\\.halkaVersion = \"[0-9a-f]+\";\nself\\.halkaIntegrity = [^\n]*;\n"
         "" written "${written}")
  string(REGEX REPLACE "^self\\.halkaBundle = [^\n]*;\n" "" written "${written}")
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "without terser the site's ${name} is not a copy of ${source}")
  endif()
endforeach()
string(REGEX MATCHALL "terser is not installed" notices "${said}")
list(LENGTH notices count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "without terser the build should say so once, said ${count} times: ${said}")
endif()

if(NOT NODE OR NOT EXISTS ${terser})
  message(STATUS "terser is not installed (npm ci in platform/web): only the copy was checked")
  return()
endif()
write_site(${terser})
if(said MATCHES "terser is not installed")
  message(FATAL_ERROR "with terser installed the build says it is not: ${said}")
endif()
file(SIZE ${WORK}/linked/halka.js linked_size)
file(SIZE ${WORK}/site/halka.js site_size)
file(READ ${WORK}/site/halka.js minified)
if(NOT site_size LESS linked_size OR minified MATCHES "never called")
  message(FATAL_ERROR "halka.js was not minified: ${minified}")
endif()
# Run as the page runs it: a classic script in the global scope, Module set beforehand.
execute_process(
  COMMAND ${NODE} -e "globalThis.self = globalThis; globalThis.Module = {given: 1};
require('vm').runInThisContext(require('fs').readFileSync(process.argv[1], 'utf8'));
if (halkaShared.seven() !== 7 || Module.given !== 1) process.exit(1);"
          ${WORK}/site/halka.js
  RESULT_VARIABLE broken ERROR_VARIABLE err)
if(broken)
  message(FATAL_ERROR "the minified halka.js lost a shared global: ${minified} ${err}")
endif()
