#include "receipts/acerto_condicional.h"

namespace orvo::receipts {
namespace {

TLayoutCondicional LayoutAcerto(const char* titulo, const char* rotulo_prazo, bool com_faturar) {
  TLayoutCondicional l;
  l.titulo = titulo;
  l.rotulo_prazo = rotulo_prazo;
  l.titulo_itens = "# EXTRATO #";
  l.logo = TLayoutCondicional::TLogo::Esticada219x146;
  l.cabecalho_grupos = true;
  l.totais = {{"Total Devolvido", "TotDev", "0,00"}, {"Quant.Devolvido", "QtDevol", "0"}};
  if (com_faturar) {
    l.totais.push_back({"Total Faturar", "Total", "0,00"});
    l.totais.push_back({"Quant. Faturar", "QtPecas", "0"});
  }
  l.observacao = false;
  l.termo = nullptr;
  return l;
}

}  // namespace

TfrmAcertoCond::TfrmAcertoCond(TAmbienteComprovante ambiente)
    : TfrmBaseCondicional(std::move(ambiente), LayoutAcerto("# ACERTO DO CONDICIONAL #", "PRAZO:", true)) {}

TfrmAcertoDev::TfrmAcertoDev(TAmbienteComprovante ambiente)
    : TfrmBaseCondicional(std::move(ambiente), LayoutAcerto("# DEVOLUÇÃO DA CONDICIONAL #", "DEVOLVIDO EM:", false)) {}

}  // namespace orvo::receipts
