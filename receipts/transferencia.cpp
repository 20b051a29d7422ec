#include "receipts/transferencia.h"

namespace orvo::receipts {
namespace {

TLayoutCondicional LayoutTransferencia() {
  TLayoutCondicional l;
  l.titulo = "TRANSFERENCIA";
  l.rotulo_prazo = nullptr;
  l.titulo_itens = "PRODUTOS DA TRANSFERENCIA";
  l.sequencia = false;
  l.duas_bandas = true;
  l.observacao = false;
  l.assinatura = "Assinatura";
  return l;
}

}  // namespace

TfrmTransferencia::TfrmTransferencia(TAmbienteComprovante ambiente)
    : TfrmBaseCondicional(std::move(ambiente), LayoutTransferencia()) {}

}  // namespace orvo::receipts
