// boleto/bancos/banco_asaas.cpp — Asaas: printed fields and barcode free field; CNAB files refused.
#include "boleto/bancos/banco_asaas.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

[[noreturn]] void nao_implementado_asaas(const char* operacao) {
  throw EOrvoBoletoAsaasException(foundation::TextoNativo(
      rtl::Format("ESSE METODO %s %s NÃO ESTÁ IMPLEMENTADO NESSA CLASSE", {"TOrvoBancoAsaas", operacao})));
}

}  // namespace

TOrvoBancoAsaas::TOrvoBancoAsaas(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoAsaas).Valores);
}

void TOrvoBancoAsaas::EhObrigatorioAgenciaDV() {}

std::string TOrvoBancoAsaas::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const int largura = TamanhoMaximoNossoNum();
  return "111" + std::string(static_cast<std::size_t>(largura < 20 ? 20 - largura : 0), '0') +
         DigitosNoCampo(rtl::Trim(ATitulo.NossoNumero()), largura, fpNome, "NossoNumero" + DoTitulo(ATitulo)) +
         ATitulo.Carteira();
}

std::string TOrvoBancoAsaas::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return ATitulo.NossoNumero(); }

std::string TOrvoBancoAsaas::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + " / " + foundation::RemoverZerosIniciais(cedente.Conta()) + "-" + cedente.ContaDigito;
}

void TOrvoBancoAsaas::GerarRegistroHeader400(int, rtl::TStringList&) { nao_implementado_asaas("Remessa CNAB400"); }
std::string TOrvoBancoAsaas::GerarRegistroHeader240(int) { nao_implementado_asaas("Remessa CNAB240"); }
void TOrvoBancoAsaas::LerRetorno400(rtl::TStringList&) { nao_implementado_asaas("Retorno CNAB400"); }
void TOrvoBancoAsaas::LerRetorno240(rtl::TStringList&) { nao_implementado_asaas("Retorno CNAB240"); }

}  // namespace orvo::boleto
