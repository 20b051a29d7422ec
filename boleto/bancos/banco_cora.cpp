// boleto/bancos/banco_cora.cpp — Cora: printed fields and barcode; CNAB files refused.
#include "boleto/bancos/banco_cora.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

[[noreturn]] void nao_implementado_cora(const char* operacao) {
  throw EOrvoBoletoCoraException(foundation::TextoNativo(
      rtl::Format("ESSE METODO %s %s NÃO ESTÁ IMPLEMENTADO NESSA CLASSE", {"TOrvoBancoCora", operacao})));
}

}  // namespace

TOrvoBancoCora::TOrvoBancoCora(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoCora).Valores);
}

std::string TOrvoBancoCora::MontarCampoCodigoCedente(TOrvoTitulo&) { return Boleto().Cedente().Agencia(); }

std::string TOrvoBancoCora::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return foundation::AlfanumericoMaiusculo(Boleto().Cedente().CNPJCPF()).substr(0, 8) + ATitulo.NossoNumero();
}

std::string TOrvoBancoCora::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  return "00000" + MontarCampoNossoNumero(ATitulo) + ATitulo.Carteira();
}

void TOrvoBancoCora::GerarRegistroHeader400(int, rtl::TStringList&) { nao_implementado_cora("Remessa 400"); }
std::string TOrvoBancoCora::GerarRegistroHeader240(int) { nao_implementado_cora("Remessa 240"); }
void TOrvoBancoCora::LerRetorno400(rtl::TStringList&) { nao_implementado_cora("Retorno 400"); }
void TOrvoBancoCora::LerRetorno240(rtl::TStringList&) { nao_implementado_cora("Retorno 240"); }

}  // namespace orvo::boleto
