// nfse/providers/giap/nfse_w_giap.cpp — Giap's "notaFiscal" document.
#include "nfse/providers/giap/nfse_w_giap.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// The digits of a code as a whole number ("14.01" gives "1401", "0107" gives "107").
std::string InteiroDosDigitosGiap(const std::string& ACodigo) {
  std::string digitos = foundation::FiltrarDigitos(ACodigo);
  const size_t primeiro = digitos.find_first_not_of('0');
  if (primeiro == std::string::npos) return digitos.empty() ? "" : "0";
  return digitos.substr(primeiro);
}

}  // namespace

void TNFSeW_Giap::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  FormatoAliq = Owner().ConfigGeral().Params.TemParametro("Aliquota4Casas") ? tcDe4 : tcDe2;
}

bool TNFSeW_Giap::GerarXml() {
  AjustarOpcoes();
  Opcoes().DecimalChar = U'.';
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("notaFiscal");
  dfe::TOrvoXmlNode* nota = raiz.get();
  Document().SetRoot(std::move(raiz));
  NFSe->InfID.ID = foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
  nota->AppendChild(GravarDadosPrestador());
  nota->AppendChild(GravarDadosServico());
  nota->AppendChild(GravarDadosTomador());
  nota->AppendChild(GravarDetalheServico());
  return true;
}

std::string TNFSeW_Giap::ComQuebrasDoProvedor(const std::string& ATexto) {
  if (Opcoes().QuebraLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
}

TNFSeWClass::TNode TNFSeW_Giap::GravarDadosPrestador() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("dadosPrestador");
  const std::string data =
      n.DataEmissao == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao, rtl::BrazilianFormatSettings());
  no->AppendChild(GerarCampo(tcStr, "#1", "dataEmissao", 1, 21, 1, data, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "im", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "numeroRps", 1, 11, 1, InteiroDosDigitosGiap(n.IdentificacaoRps.Numero), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "loteRps", 1, 11, 0, n.NumeroLote, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "numeroNota", 1, 11, 0, n.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "codigoVerificacao", 1, 11, 0, n.CodigoVerificacao, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "link", 1, 11, 0, n.Link, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap::GravarDadosServico() {
  const TEndereco& e = NFSe->Servico.Endereco;
  TNode no = NovoElemento("dadosServico");
  no->AppendChild(GerarCampo(tcStr, "#1", "bairro", 1, 25, 1, e.Bairro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "cep", 1, 9, 1, e.CEP, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "cidade", 1, 30, 1, e.xMunicipio, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "complemento", 1, 30, 0, e.Complemento, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "logradouro", 1, 50, 1, e.Endereco, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "numero", 1, 10, 1, e.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "pais", 1, 9, 1, e.xPais, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "uf", 1, 2, 1, e.UF, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap::GravarDadosTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  const TEndereco& e = t.Endereco;
  const std::string documento = foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj);
  TNode no = NovoElemento("dadosTomador");
  no->AppendChild(GerarCampo(tcStr, "#1", "bairro", 1, 25, 1, e.Bairro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "cep", 1, 9, 1, e.CEP, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "cidade", 1, 50, 1, e.xMunicipio, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "complemento", 1, 30, 0, e.Complemento, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "documento", 1, 14, 1, documento, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "email", 1, 14, 1, t.Contato.Email, ""));
  no->AppendChild(
      GerarCampo(tcStr, "#1", "ie", 1, 14, 0, foundation::FiltrarDigitos(t.IdentificacaoTomador.InscricaoEstadual), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "logradouro", 1, 50, 1, e.Endereco, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "nomeTomador", 1, 120, 1, t.RazaoSocial, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "numero", 1, 10, 1, e.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "pais", 1, 9, 1, e.xPais, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "tipoDoc", 1, 1, 1, documento.size() == 11 ? "F" : "J", ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "uf", 1, 2, 1, e.UF, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap::GravarDetalheServico() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("detalheServico");
  no->AppendChild(GerarCampo(tcDe2, "#1", "cofins", 1, 15, 1, v.ValorCofins, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "csll", 1, 15, 1, v.ValorCsll, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "deducaoMaterial", 1, 15, 1, v.ValorDeducoes, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "descontoIncondicional", 1, 15, 1, v.DescontoIncondicionado, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "inss", 1, 15, 1, v.ValorInss, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ir", 1, 15, 1, v.ValorIr, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "issRetido", 1, 1, 1, Owner().SituacaoTributariaToStr(v.IssRetido), ""));
  no->AppendChild(GravarItem());
  no->AppendChild(
      GerarCampo(tcStr, "#1", "obs", 1, 4000, 1, ComQuebrasDoProvedor(NFSe->OutrasInformacoes), "", false));
  no->AppendChild(GerarCampo(tcDe2, "#1", "pisPasep", 1, 15, 1, v.ValorPis, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap::GravarItem() {
  const TDadosServico& s = NFSe->Servico;
  TNode no = NovoElemento("item");
  no->AppendChild(GerarCampo(FormatoAliq, "#1", "aliquota", 1, 15, 1, s.Valores.Aliquota, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "cnae", 1, 8, 0, InteiroDosDigitosGiap(s.CodigoCnae), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "nbs", 1, 9, 0, InteiroDosDigitosGiap(s.CodigoNBS), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "codigo", 1, 4, 1, InteiroDosDigitosGiap(s.ItemListaServico), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "descricao", 1, 4000, 1, ComQuebrasDoProvedor(s.Discriminacao), "", false));
  no->AppendChild(GerarCampo(tcDe2, "#1", "valor", 1, 15, 1, s.Valores.ValorServicos, ""));
  return no;
}

}  // namespace orvo::nfse
