#include "WindowControlComponent.h"

#include "ServiceBroker.h"

CWindowControlComponent::CWindowControlComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"iwindowcontrolhostcomponents"), CAtlString(WINDOW_CONTROL_HOST_GUID));
    AddSupportedInterface(CAtlString(L"iwindowcontrollibcomponents"), CAtlString(WINDOW_CONTROL_LIB_GUID));
}

CWindowControlComponent::~CWindowControlComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CWindowControlComponent::OnSubscribe(int playerId, CAtlString a0)
{
    if (m_delegates)
        m_delegates->OnSubscribe(playerId, a0);
}

void CWindowControlComponent::OnUnsubscribe(int playerId, CAtlString a0)
{
    if (m_delegates)
        m_delegates->OnUnsubscribe(playerId, a0);
}

void CWindowControlComponent::sendDesktopBounds(int playerId, RectF a0, RectF a1)
{
    if (m_delegates)
        m_delegates->sendDesktopBounds(playerId, a0, a1);
}

void CWindowControlComponent::sendZoomRatio(int playerId, float a0)
{
    if (m_delegates)
        m_delegates->sendZoomRatio(playerId, a0);
}

void CWindowControlComponent::onEnter(int playerId)
{
    if (m_delegates)
        m_delegates->onEnter(playerId);
}

void CWindowControlComponent::onLeave(int playerId)
{
    if (m_delegates)
        m_delegates->onLeave(playerId);
}

void CWindowControlComponent::onSelected(int playerId)
{
    if (m_delegates)
        m_delegates->onSelected(playerId);
}

void CWindowControlComponent::onUnselected(int playerId)
{
    if (m_delegates)
        m_delegates->onUnselected(playerId);
}

void CWindowControlComponent::onMove(int playerId, int a0, int a1)
{
    if (m_delegates)
        m_delegates->onMove(playerId, a0, a1);
}

void CWindowControlComponent::onDragStart(int playerId)
{
    if (m_delegates)
        m_delegates->onDragStart(playerId);
}

void CWindowControlComponent::onDragStop(int playerId)
{
    if (m_delegates)
        m_delegates->onDragStop(playerId);
}

void CWindowControlComponent::onSetSize(int playerId, int a0, int a1)
{
    if (m_delegates)
        m_delegates->onSetSize(playerId, a0, a1);
}

void CWindowControlComponent::onDragResizeStart(int playerId)
{
    if (m_delegates)
        m_delegates->onDragResizeStart(playerId);
}

void CWindowControlComponent::onDragResizeStop(int playerId)
{
    if (m_delegates)
        m_delegates->onDragResizeStop(playerId);
}

void CWindowControlComponent::showTitleBar(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->showTitleBar(playerId, a0);
}

void CWindowControlComponent::setTitle(int playerId, CAtlString a0)
{
    if (m_delegates)
        m_delegates->setTitle(playerId, a0);
}

void CWindowControlComponent::showOptions(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->showOptions(playerId, a0);
}

void CWindowControlComponent::showBorder(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->showBorder(playerId, a0);
}

void CWindowControlComponent::onClose(int playerId)
{
    if (m_delegates)
        m_delegates->onClose(playerId);
}

void CWindowControlComponent::onMinimize(int playerId)
{
    if (m_delegates)
        m_delegates->onMinimize(playerId);
}

void CWindowControlComponent::onMaximize(int playerId)
{
    if (m_delegates)
        m_delegates->onMaximize(playerId);
}

void CWindowControlComponent::onActivate(int playerId)
{
    if (m_delegates)
        m_delegates->onActivate(playerId);
}

void CWindowControlComponent::onDeactivate(int playerId)
{
    if (m_delegates)
        m_delegates->onDeactivate(playerId);
}

void CWindowControlComponent::onNormal(int playerId)
{
    if (m_delegates)
        m_delegates->onNormal(playerId);
}

void CWindowControlComponent::getDesktopBounds(int playerId)
{
    if (m_delegates)
        m_delegates->getDesktopBounds(playerId);
}

void CWindowControlComponent::getZoomRatio(int playerId)
{
    if (m_delegates)
        m_delegates->getZoomRatio(playerId);
}

void CWindowControlComponent::onFullScreen(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->onFullScreen(playerId, a0);
}

void CWindowControlComponent::iconify(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->iconify(playerId, a0);
}

void CWindowControlComponent::onTransparent(int playerId, bool a0, bool a1)
{
    if (m_delegates)
        m_delegates->onTransparent(playerId, a0, a1);
}

void CWindowControlComponent::onTransparentColor(int playerId, int a0, int a1, int a2, bool a3)
{
    if (m_delegates)
        m_delegates->onTransparentColor(playerId, a0, a1, a2, a3);
}

void CWindowControlComponent::onProtected(int playerId, int a0, int a1, int a2, int a3, bool a4)
{
    if (m_delegates)
        m_delegates->onProtected(playerId, a0, a1, a2, a3, a4);
}

void CWindowControlComponent::setScaleModeToNoScale(int playerId, bool a0)
{
    if (m_delegates)
        m_delegates->setScaleModeToNoScale(playerId, a0);
}

int CWindowControlComponent::addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener)
{
    return m_delegates ? m_delegates->OnSubscribe.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeOnSubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->OnSubscribe.removeEventListener(id);
}

void CWindowControlComponent::blockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->OnSubscribe.block(id);
}

void CWindowControlComponent::unblockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->OnSubscribe.unblock(id);
}

int CWindowControlComponent::addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener)
{
    return m_delegates ? m_delegates->OnUnsubscribe.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeOnUnsubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->OnUnsubscribe.removeEventListener(id);
}

void CWindowControlComponent::blockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->OnUnsubscribe.block(id);
}

void CWindowControlComponent::unblockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->OnUnsubscribe.unblock(id);
}

int CWindowControlComponent::addsendDesktopBoundsListener(boost::function<void(int, RectF, RectF)> listener)
{
    return m_delegates ? m_delegates->sendDesktopBounds.addEventListener(listener) : -1;
}

void CWindowControlComponent::removesendDesktopBoundsListener(int id)
{
    if (m_delegates)
        m_delegates->sendDesktopBounds.removeEventListener(id);
}

void CWindowControlComponent::blocksendDesktopBounds(int id)
{
    if (m_delegates)
        m_delegates->sendDesktopBounds.block(id);
}

void CWindowControlComponent::unblocksendDesktopBounds(int id)
{
    if (m_delegates)
        m_delegates->sendDesktopBounds.unblock(id);
}

int CWindowControlComponent::addsendZoomRatioListener(boost::function<void(int, float)> listener)
{
    return m_delegates ? m_delegates->sendZoomRatio.addEventListener(listener) : -1;
}

void CWindowControlComponent::removesendZoomRatioListener(int id)
{
    if (m_delegates)
        m_delegates->sendZoomRatio.removeEventListener(id);
}

void CWindowControlComponent::blocksendZoomRatio(int id)
{
    if (m_delegates)
        m_delegates->sendZoomRatio.block(id);
}

void CWindowControlComponent::unblocksendZoomRatio(int id)
{
    if (m_delegates)
        m_delegates->sendZoomRatio.unblock(id);
}

int CWindowControlComponent::addonEnterListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onEnter.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonEnterListener(int id)
{
    if (m_delegates)
        m_delegates->onEnter.removeEventListener(id);
}

void CWindowControlComponent::blockonEnter(int id)
{
    if (m_delegates)
        m_delegates->onEnter.block(id);
}

void CWindowControlComponent::unblockonEnter(int id)
{
    if (m_delegates)
        m_delegates->onEnter.unblock(id);
}

int CWindowControlComponent::addonLeaveListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onLeave.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonLeaveListener(int id)
{
    if (m_delegates)
        m_delegates->onLeave.removeEventListener(id);
}

void CWindowControlComponent::blockonLeave(int id)
{
    if (m_delegates)
        m_delegates->onLeave.block(id);
}

void CWindowControlComponent::unblockonLeave(int id)
{
    if (m_delegates)
        m_delegates->onLeave.unblock(id);
}

int CWindowControlComponent::addonSelectedListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onSelected.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonSelectedListener(int id)
{
    if (m_delegates)
        m_delegates->onSelected.removeEventListener(id);
}

void CWindowControlComponent::blockonSelected(int id)
{
    if (m_delegates)
        m_delegates->onSelected.block(id);
}

void CWindowControlComponent::unblockonSelected(int id)
{
    if (m_delegates)
        m_delegates->onSelected.unblock(id);
}

int CWindowControlComponent::addonUnselectedListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onUnselected.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonUnselectedListener(int id)
{
    if (m_delegates)
        m_delegates->onUnselected.removeEventListener(id);
}

void CWindowControlComponent::blockonUnselected(int id)
{
    if (m_delegates)
        m_delegates->onUnselected.block(id);
}

void CWindowControlComponent::unblockonUnselected(int id)
{
    if (m_delegates)
        m_delegates->onUnselected.unblock(id);
}

int CWindowControlComponent::addonMoveListener(boost::function<void(int, int, int)> listener)
{
    return m_delegates ? m_delegates->onMove.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonMoveListener(int id)
{
    if (m_delegates)
        m_delegates->onMove.removeEventListener(id);
}

void CWindowControlComponent::blockonMove(int id)
{
    if (m_delegates)
        m_delegates->onMove.block(id);
}

void CWindowControlComponent::unblockonMove(int id)
{
    if (m_delegates)
        m_delegates->onMove.unblock(id);
}

int CWindowControlComponent::addonDragStartListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onDragStart.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonDragStartListener(int id)
{
    if (m_delegates)
        m_delegates->onDragStart.removeEventListener(id);
}

void CWindowControlComponent::blockonDragStart(int id)
{
    if (m_delegates)
        m_delegates->onDragStart.block(id);
}

void CWindowControlComponent::unblockonDragStart(int id)
{
    if (m_delegates)
        m_delegates->onDragStart.unblock(id);
}

int CWindowControlComponent::addonDragStopListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onDragStop.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonDragStopListener(int id)
{
    if (m_delegates)
        m_delegates->onDragStop.removeEventListener(id);
}

void CWindowControlComponent::blockonDragStop(int id)
{
    if (m_delegates)
        m_delegates->onDragStop.block(id);
}

void CWindowControlComponent::unblockonDragStop(int id)
{
    if (m_delegates)
        m_delegates->onDragStop.unblock(id);
}

int CWindowControlComponent::addonSetSizeListener(boost::function<void(int, int, int)> listener)
{
    return m_delegates ? m_delegates->onSetSize.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonSetSizeListener(int id)
{
    if (m_delegates)
        m_delegates->onSetSize.removeEventListener(id);
}

void CWindowControlComponent::blockonSetSize(int id)
{
    if (m_delegates)
        m_delegates->onSetSize.block(id);
}

void CWindowControlComponent::unblockonSetSize(int id)
{
    if (m_delegates)
        m_delegates->onSetSize.unblock(id);
}

int CWindowControlComponent::addonDragResizeStartListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onDragResizeStart.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonDragResizeStartListener(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStart.removeEventListener(id);
}

void CWindowControlComponent::blockonDragResizeStart(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStart.block(id);
}

void CWindowControlComponent::unblockonDragResizeStart(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStart.unblock(id);
}

int CWindowControlComponent::addonDragResizeStopListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onDragResizeStop.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonDragResizeStopListener(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStop.removeEventListener(id);
}

void CWindowControlComponent::blockonDragResizeStop(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStop.block(id);
}

void CWindowControlComponent::unblockonDragResizeStop(int id)
{
    if (m_delegates)
        m_delegates->onDragResizeStop.unblock(id);
}

int CWindowControlComponent::addshowTitleBarListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->showTitleBar.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeshowTitleBarListener(int id)
{
    if (m_delegates)
        m_delegates->showTitleBar.removeEventListener(id);
}

void CWindowControlComponent::blockshowTitleBar(int id)
{
    if (m_delegates)
        m_delegates->showTitleBar.block(id);
}

void CWindowControlComponent::unblockshowTitleBar(int id)
{
    if (m_delegates)
        m_delegates->showTitleBar.unblock(id);
}

int CWindowControlComponent::addsetTitleListener(boost::function<void(int, CAtlString const)> listener)
{
    return m_delegates ? m_delegates->setTitle.addEventListener(listener) : -1;
}

void CWindowControlComponent::removesetTitleListener(int id)
{
    if (m_delegates)
        m_delegates->setTitle.removeEventListener(id);
}

void CWindowControlComponent::blocksetTitle(int id)
{
    if (m_delegates)
        m_delegates->setTitle.block(id);
}

void CWindowControlComponent::unblocksetTitle(int id)
{
    if (m_delegates)
        m_delegates->setTitle.unblock(id);
}

int CWindowControlComponent::addshowOptionsListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->showOptions.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeshowOptionsListener(int id)
{
    if (m_delegates)
        m_delegates->showOptions.removeEventListener(id);
}

void CWindowControlComponent::blockshowOptions(int id)
{
    if (m_delegates)
        m_delegates->showOptions.block(id);
}

void CWindowControlComponent::unblockshowOptions(int id)
{
    if (m_delegates)
        m_delegates->showOptions.unblock(id);
}

int CWindowControlComponent::addshowBorderListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->showBorder.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeshowBorderListener(int id)
{
    if (m_delegates)
        m_delegates->showBorder.removeEventListener(id);
}

void CWindowControlComponent::blockshowBorder(int id)
{
    if (m_delegates)
        m_delegates->showBorder.block(id);
}

void CWindowControlComponent::unblockshowBorder(int id)
{
    if (m_delegates)
        m_delegates->showBorder.unblock(id);
}

int CWindowControlComponent::addonCloseListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onClose.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonCloseListener(int id)
{
    if (m_delegates)
        m_delegates->onClose.removeEventListener(id);
}

void CWindowControlComponent::blockonClose(int id)
{
    if (m_delegates)
        m_delegates->onClose.block(id);
}

void CWindowControlComponent::unblockonClose(int id)
{
    if (m_delegates)
        m_delegates->onClose.unblock(id);
}

int CWindowControlComponent::addonMinimizeListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onMinimize.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonMinimizeListener(int id)
{
    if (m_delegates)
        m_delegates->onMinimize.removeEventListener(id);
}

void CWindowControlComponent::blockonMinimize(int id)
{
    if (m_delegates)
        m_delegates->onMinimize.block(id);
}

void CWindowControlComponent::unblockonMinimize(int id)
{
    if (m_delegates)
        m_delegates->onMinimize.unblock(id);
}

int CWindowControlComponent::addonMaximizeListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onMaximize.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonMaximizeListener(int id)
{
    if (m_delegates)
        m_delegates->onMaximize.removeEventListener(id);
}

void CWindowControlComponent::blockonMaximize(int id)
{
    if (m_delegates)
        m_delegates->onMaximize.block(id);
}

void CWindowControlComponent::unblockonMaximize(int id)
{
    if (m_delegates)
        m_delegates->onMaximize.unblock(id);
}

int CWindowControlComponent::addonActivateListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onActivate.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonActivateListener(int id)
{
    if (m_delegates)
        m_delegates->onActivate.removeEventListener(id);
}

void CWindowControlComponent::blockonActivate(int id)
{
    if (m_delegates)
        m_delegates->onActivate.block(id);
}

void CWindowControlComponent::unblockonActivate(int id)
{
    if (m_delegates)
        m_delegates->onActivate.unblock(id);
}

int CWindowControlComponent::addonDeactivateListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onDeactivate.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonDeactivateListener(int id)
{
    if (m_delegates)
        m_delegates->onDeactivate.removeEventListener(id);
}

void CWindowControlComponent::blockonDeactivate(int id)
{
    if (m_delegates)
        m_delegates->onDeactivate.block(id);
}

void CWindowControlComponent::unblockonDeactivate(int id)
{
    if (m_delegates)
        m_delegates->onDeactivate.unblock(id);
}

int CWindowControlComponent::addonNormalListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onNormal.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonNormalListener(int id)
{
    if (m_delegates)
        m_delegates->onNormal.removeEventListener(id);
}

void CWindowControlComponent::blockonNormal(int id)
{
    if (m_delegates)
        m_delegates->onNormal.block(id);
}

void CWindowControlComponent::unblockonNormal(int id)
{
    if (m_delegates)
        m_delegates->onNormal.unblock(id);
}

int CWindowControlComponent::addgetDesktopBoundsListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->getDesktopBounds.addEventListener(listener) : -1;
}

void CWindowControlComponent::removegetDesktopBoundsListener(int id)
{
    if (m_delegates)
        m_delegates->getDesktopBounds.removeEventListener(id);
}

void CWindowControlComponent::blockgetDesktopBounds(int id)
{
    if (m_delegates)
        m_delegates->getDesktopBounds.block(id);
}

void CWindowControlComponent::unblockgetDesktopBounds(int id)
{
    if (m_delegates)
        m_delegates->getDesktopBounds.unblock(id);
}

int CWindowControlComponent::addgetZoomRatioListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->getZoomRatio.addEventListener(listener) : -1;
}

void CWindowControlComponent::removegetZoomRatioListener(int id)
{
    if (m_delegates)
        m_delegates->getZoomRatio.removeEventListener(id);
}

void CWindowControlComponent::blockgetZoomRatio(int id)
{
    if (m_delegates)
        m_delegates->getZoomRatio.block(id);
}

void CWindowControlComponent::unblockgetZoomRatio(int id)
{
    if (m_delegates)
        m_delegates->getZoomRatio.unblock(id);
}

int CWindowControlComponent::addonFullScreenListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->onFullScreen.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonFullScreenListener(int id)
{
    if (m_delegates)
        m_delegates->onFullScreen.removeEventListener(id);
}

void CWindowControlComponent::blockonFullScreen(int id)
{
    if (m_delegates)
        m_delegates->onFullScreen.block(id);
}

void CWindowControlComponent::unblockonFullScreen(int id)
{
    if (m_delegates)
        m_delegates->onFullScreen.unblock(id);
}

int CWindowControlComponent::addiconifyListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->iconify.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeiconifyListener(int id)
{
    if (m_delegates)
        m_delegates->iconify.removeEventListener(id);
}

void CWindowControlComponent::blockiconify(int id)
{
    if (m_delegates)
        m_delegates->iconify.block(id);
}

void CWindowControlComponent::unblockiconify(int id)
{
    if (m_delegates)
        m_delegates->iconify.unblock(id);
}

int CWindowControlComponent::addonTransparentListener(boost::function<void(int, bool, bool)> listener)
{
    return m_delegates ? m_delegates->onTransparent.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonTransparentListener(int id)
{
    if (m_delegates)
        m_delegates->onTransparent.removeEventListener(id);
}

void CWindowControlComponent::blockonTransparent(int id)
{
    if (m_delegates)
        m_delegates->onTransparent.block(id);
}

void CWindowControlComponent::unblockonTransparent(int id)
{
    if (m_delegates)
        m_delegates->onTransparent.unblock(id);
}

int CWindowControlComponent::addonTransparentColorListener(boost::function<void(int, int, int, int, bool)> listener)
{
    return m_delegates ? m_delegates->onTransparentColor.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonTransparentColorListener(int id)
{
    if (m_delegates)
        m_delegates->onTransparentColor.removeEventListener(id);
}

void CWindowControlComponent::blockonTransparentColor(int id)
{
    if (m_delegates)
        m_delegates->onTransparentColor.block(id);
}

void CWindowControlComponent::unblockonTransparentColor(int id)
{
    if (m_delegates)
        m_delegates->onTransparentColor.unblock(id);
}

int CWindowControlComponent::addonProtectedListener(boost::function<void(int, int, int, int, int, bool)> listener)
{
    return m_delegates ? m_delegates->onProtected.addEventListener(listener) : -1;
}

void CWindowControlComponent::removeonProtectedListener(int id)
{
    if (m_delegates)
        m_delegates->onProtected.removeEventListener(id);
}

void CWindowControlComponent::blockonProtected(int id)
{
    if (m_delegates)
        m_delegates->onProtected.block(id);
}

void CWindowControlComponent::unblockonProtected(int id)
{
    if (m_delegates)
        m_delegates->onProtected.unblock(id);
}

int CWindowControlComponent::addsetScaleModeToNoScaleListener(boost::function<void(int, bool)> listener)
{
    return m_delegates ? m_delegates->setScaleModeToNoScale.addEventListener(listener) : -1;
}

void CWindowControlComponent::removesetScaleModeToNoScaleListener(int id)
{
    if (m_delegates)
        m_delegates->setScaleModeToNoScale.removeEventListener(id);
}

void CWindowControlComponent::blocksetScaleModeToNoScale(int id)
{
    if (m_delegates)
        m_delegates->setScaleModeToNoScale.block(id);
}

void CWindowControlComponent::unblocksetScaleModeToNoScale(int id)
{
    if (m_delegates)
        m_delegates->setScaleModeToNoScale.unblock(id);
}
