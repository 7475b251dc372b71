// Browser check of the exported web page. Browsers of today show SVG
// themselves; only an old Internet Explorer without a viewer is offered the
// download named in the page's texts.
function svgViewerMissing()
{
    try {
        if (window.ActiveXObject && !new ActiveXObject("Adobe.SVGCtl"))
            return true;
    } catch (e) {
        return !!window.ActiveXObject;
    }
    return false;
}

function checkAndGetSVGViewer()
{
    if (!svgViewerMissing())
        return;
    if (typeof gDownLoadNow != "undefined" && confirm(gDownLoadNow))
        window.open("http://www.adobe.com/svg/viewer/install/");
    else if (typeof gToViewNeedSVG != "undefined")
        document.write("<p>" + gToViewNeedSVG + "</p>");
}
