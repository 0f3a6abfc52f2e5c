# Writes the web site: cmake -DSOURCE=<web/> -DSTATIC=<name,name,...> -DLINKED=<folder>
# -DASSETS=<asset folder> -DSITE=<site> -DAD_SETTINGS=<site_ads.cmake> [-DFIRST_SCREEN=<list file>]
# [-DNODE=<node> -DTERSER=<terser's bin/terser> -DKEEP=<file,file,...>] -P site.cmake. Copies the
# linker's halka.js and halka.wasm from LINKED, the named static files of SOURCE and the asset
# folder, then writes files.js: the site's other files (halkaSite), every picture by its URL (1
# when its SVG root element says preserveAspectRatio="none", so it is stretched, 2 when it is
# moreover nothing but a white rectangle over its whole view, which the page draws as a plain
# fill, [view width, view height, x, y, width, height, corner radius, stroke width] when it is
# nothing but one white rounded rectangle, filled (stroke width 0) or outlined, which the page
# draws as a path, else 0), the advertising settings (ads.cmake, halkaAdConfig), the documents of the first
# screen's pictures (halkaPictures, by URL; the list file names them) and the site's version, a
# hash of every shipped file and of those settings, which names the service worker's cache.
# Together halkaSite and the pictures are every file the site serves; the dev server and the
# service worker hold to that list.
# In the page's Content-Security-Policy, {{ad-origins}} becomes the advertising provider's origins
# and {{ad-frames}} the same or 'none': a build without the web provider allows no other origin.
# The scripts (halka.js and the static *.js) are minified with terser when TERSER exists, else
# copied as they are, which the build says once.
if(NOT EXISTS ${ASSETS}/line.svg)
  message(FATAL_ERROR "No asset folder at ${ASSETS}: build a native preset's halka_assets target "
                      "first (cmake --build --preset default --target halka_assets)")
endif()
include(${AD_SETTINGS})
string(REPLACE "," ";" names "${STATIC}")
set(static "")
set(copied "")
foreach(name IN LISTS names)
  list(APPEND static ${SOURCE}/${name})
  if(NOT name MATCHES "\\.js$")
    list(APPEND copied ${SOURCE}/${name})
  endif()
endforeach()
file(COPY ${copied} DESTINATION ${SITE})

# The WebAssembly in two parts when SPLIT names a work folder and the tools are there (wasm-split,
# and Chromium through PLAYWRIGHT, playwright-core's folder): halka.wasm, what the first screen
# runs, and halka.rest.wasm, the rest, which the page fetches once the first screen is shown
# (web/page.js). What the first screen runs is recorded in the browser (profile-first-screen.js)
# on a site like this one whose WebAssembly is instrumented; the parts are kept by the hash of
# the linked WebAssembly, so a site build with the same one splits nothing again. Otherwise, or
# when a step fails (the build says which), the site ships the WebAssembly whole.
set(wasm_files halka.wasm)
file(REMOVE ${SITE}/halka.rest.wasm)
if(SPLIT)
  file(MD5 ${LINKED}/halka.wasm linked_hash)
  set(parts ${SPLIT}/${linked_hash})
  find_program(wasm_split wasm-split)
  find_program(chromium chromium)
  if(NOT EXISTS ${parts}/halka.rest.wasm AND wasm_split AND chromium AND NODE
     AND EXISTS "${PLAYWRIGHT}/package.json")
    file(REMOVE_RECURSE ${SPLIT})
    set(features --enable-mutable-globals --enable-sign-ext)
    file(MAKE_DIRECTORY ${SPLIT}/instrumented)
    file(COPY ${LINKED}/halka.js DESTINATION ${SPLIT}/instrumented)
    execute_process(COMMAND ${wasm_split} --instrument ${features} ${LINKED}/halka.wasm
                            -o ${SPLIT}/instrumented/halka.wasm RESULT_VARIABLE status)
    if(status EQUAL 0)
      execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DSTATIC=${STATIC}
                              -DLINKED=${SPLIT}/instrumented -DASSETS=${ASSETS}
                              -DSITE=${SPLIT}/site -DAD_SETTINGS=${AD_SETTINGS}
                              -DFIRST_SCREEN=${FIRST_SCREEN} -DNODE=${NODE} -DTERSER=${TERSER}
                              -DKEEP=${KEEP} -P ${CMAKE_CURRENT_LIST_FILE}
                      OUTPUT_QUIET RESULT_VARIABLE status)
    endif()
    if(status EQUAL 0)
      execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/profile-first-screen.js
                              ${SPLIT}/site ${SPLIT}/profiles ${PLAYWRIGHT} ${chromium}
                      RESULT_VARIABLE status)
    endif()
    if(status EQUAL 0)
      file(GLOB profiles ${SPLIT}/profiles/*.prof)
      execute_process(COMMAND ${wasm_split} --merge-profiles ${profiles} -o ${SPLIT}/merged.prof
                      RESULT_VARIABLE status)
    endif()
    if(status EQUAL 0)
      file(MAKE_DIRECTORY ${parts})
      execute_process(COMMAND ${wasm_split} ${features} ${LINKED}/halka.wasm
                              --profile=${SPLIT}/merged.prof -o1 ${parts}/halka.wasm
                              -o2 ${parts}/halka.rest.wasm
                      OUTPUT_QUIET RESULT_VARIABLE status)
    endif()
    if(NOT status EQUAL 0)
      file(REMOVE_RECURSE ${parts})
      message(NOTICE "site.cmake: the WebAssembly is not split (a step failed: ${status})")
    endif()
  elseif(NOT EXISTS ${parts}/halka.rest.wasm)
    message(NOTICE "site.cmake: the WebAssembly is not split (wasm-split, Chromium or "
                   "playwright-core is missing)")
  endif()
endif()
if(SPLIT AND EXISTS ${parts}/halka.rest.wasm)
  file(COPY ${parts}/halka.wasm ${parts}/halka.rest.wasm DESTINATION ${SITE})
  list(APPEND wasm_files halka.rest.wasm)
else()
  file(COPY ${LINKED}/halka.wasm DESTINATION ${SITE})
endif()

# Minified, no property is renamed, since the page, the tests and the game's script reach one
# another through properties (window.halka, Module._halka_*, self.halkaFiles, ...). Every script of
# the page shares one global scope, so the static scripts keep their top-level names. halka.js
# renames only the glue's own: Module and the names declared at the top of the KEEP files (the
# --pre-js files: halkaCanvas, halkaAccess, ...) are what the other scripts use; the glue's
# functions are called by the WebAssembly through its import object, never by name.
if(TERSER AND NODE AND EXISTS "${TERSER}")
  set(minify TRUE)
else()
  set(minify FALSE)
  message(NOTICE "site.cmake: terser is not installed (npm ci in platform/web), so the site's "
                 "scripts are copied unminified")
endif()
function(write_script source name)
  if(minify)
    execute_process(COMMAND ${NODE} ${TERSER} ${source} ${ARGN} -o ${SITE}/${name}.new
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "terser failed on ${source}")
    endif()
  else()
    file(COPY_FILE ${source} ${SITE}/${name}.new)
  endif()
  file(COPY_FILE ${SITE}/${name}.new ${SITE}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE}/${name}.new)
endfunction()
foreach(name IN LISTS names)
  if(name MATCHES "\\.js$")
    write_script(${SOURCE}/${name} ${name} --compress passes=2 --mangle)
  endif()
endforeach()
set(keep Module)
string(REPLACE "," ";" keep_files "${KEEP}")
foreach(file IN LISTS keep_files)
  file(STRINGS ${file} declarations REGEX "^(var|let|const|function|class) ")
  foreach(line IN LISTS declarations)
    if(line MATCHES "^(var|let|const|function|class) +([A-Za-z_$][A-Za-z0-9_$]*)")
      list(APPEND keep ${CMAKE_MATCH_2})
    endif()
  endforeach()
endforeach()
string(REPLACE ";" "," keep "${keep}")
write_script(${LINKED}/halka.js halka.js --compress passes=2,toplevel,top_retain=[${keep}]
             --mangle toplevel,reserved=[${keep}])
file(READ ${SITE}/index.html page)
if(AD_ORIGINS)
  set(origins " ${AD_ORIGINS}")
  set(frames "${AD_ORIGINS}")
else()
  set(origins "")
  set(frames "'none'")
endif()
# With the blank before it, so that a build without a provider leaves no trace of it.
string(REPLACE " {{ad-origins}}" "${origins}" page "${page}")
string(REPLACE "{{ad-frames}}" "${frames}" page "${page}")
# Without its comments and the indentation of its lines: the page reads the same, in fewer bytes.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" page "${page}")
string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" page "${page}")
string(REGEX REPLACE "\n[ \t\n]+" "\n" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
file(REMOVE_RECURSE ${SITE}/assets)
file(COPY ${ASSETS}/ DESTINATION ${SITE}/assets)

file(GLOB_RECURSE pictures RELATIVE ${SITE} ${SITE}/assets/*.svg ${SITE}/assets/*.png)
list(SORT pictures)
set(entries "")
set(hashes "")
foreach(picture IN LISTS pictures)
  file(READ ${SITE}/${picture} head LIMIT 600)
  file(SIZE ${SITE}/${picture} size)
  string(REGEX MATCH "<svg[^>]*>" root "${head}")
  if(root MATCHES "preserveAspectRatio=\"none\"")
    set(stretch 1)
    # Nothing but one white rectangle over the whole view: the page draws it as a fill.
    string(FIND "${head}" "${root}" at)
    string(LENGTH "${root}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${head}" ${after} -1 rest)
    if(size LESS 600 AND root MATCHES "viewBox=\"0 0 ([0-9]+) ([0-9]+)\"")
      set(view "width=\"${CMAKE_MATCH_1}\" height=\"${CMAKE_MATCH_2}\"")
      set(w ${CMAKE_MATCH_1})
      set(h ${CMAKE_MATCH_2})
      if(rest MATCHES "^[ \t\r\n]*<rect ${view} fill=\"#ffffff\"/>[ \t\r\n]*</svg>[ \t\r\n]*$")
        set(stretch 2)
      elseif(rest MATCHES "^[ \t\r\n]*<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\" rx=\"([0-9.]+)\" (fill=\"#ffffff\"|fill=\"none\" stroke=\"#ffffff\" stroke-width=\"([0-9.]+)\")/>[ \t\r\n]*</svg>[ \t\r\n]*$")
        # One white rounded rectangle: drawn as a path, stretched like the picture.
        set(line 0)
        if(CMAKE_MATCH_7)
          set(line ${CMAKE_MATCH_7})
        endif()
        set(stretch "[${w}, ${h}, ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, ${line}]")
      endif()
    endif()
  else()
    set(stretch 0)
  endif()
  string(APPEND entries "\n  \"${picture}\": ${stretch},")
  set(kind_${picture} ${stretch})
  file(MD5 ${SITE}/${picture} hash)
  string(APPEND hashes "${picture}${hash}")
endforeach()
string(REGEX REPLACE ",$" "" entries "${entries}")
foreach(name halka.js ${wasm_files})
  file(MD5 ${SITE}/${name} hash)
  string(APPEND hashes "${name}${hash}")
endforeach()
foreach(file IN LISTS static)
  file(MD5 ${file} hash)
  string(APPEND hashes "${file}${hash}")
endforeach()
# Each document as one line of a JavaScript string: without its XML declaration and line breaks.
# A picture drawn as a fill or a path is never loaded, so it needs no document.
set(embedded "")
set(first_screen "")
if(FIRST_SCREEN)
  file(STRINGS ${FIRST_SCREEN} first_screen REGEX "^[^#]")
  file(MD5 ${FIRST_SCREEN} hash)
  string(APPEND hashes "first-screen${hash}")
endif()
foreach(name IN LISTS first_screen)
  if(NOT EXISTS ${SITE}/assets/${name})
    message(FATAL_ERROR "${FIRST_SCREEN} names ${name}, which is not in ${ASSETS}")
  endif()
  if(NOT kind_assets/${name} MATCHES "^[01]$")
    continue()
  endif()
  file(READ ${SITE}/assets/${name} svg)
  string(REGEX REPLACE "<\\?xml[^>]*>" "" svg "${svg}")
  string(REGEX REPLACE "[\r\n]+" " " svg "${svg}")
  string(STRIP "${svg}" svg)
  string(REPLACE "\\" "\\\\" svg "${svg}")
  string(REPLACE "\"" "\\\"" svg "${svg}")
  string(APPEND embedded "\n  \"assets/${name}\": \"${svg}\",")
endforeach()
string(REGEX REPLACE ",$" "" embedded "${embedded}")
string(APPEND hashes "${AD_CONFIG}${AD_ORIGINS}")
string(MD5 version "${hashes}")
string(SUBSTRING ${version} 0 12 version)
set(site_files "")
foreach(name IN LISTS names ITEMS files.js halka.js ${wasm_files})
  string(APPEND site_files "\"${name}\", ")
endforeach()
string(REGEX REPLACE ", $" "" site_files "${site_files}")
file(WRITE ${SITE}/files.js.new
  "// Written by the build (platform/web/site.cmake): the site's files, its pictures, its "
  "version and its advertising settings.\n"
  "self.halkaVersion = \"${version}\";\n"
  "self.halkaSite = [${site_files}];\n"
  "self.halkaFiles = {${entries}\n};\n"
  "self.halkaAdConfig = ${AD_CONFIG};\n"
  "self.halkaPictures = {${embedded}\n};\n")
file(COPY_FILE ${SITE}/files.js.new ${SITE}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/files.js.new)
