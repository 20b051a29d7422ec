// nfse/providers/giap/nfse_w_giap101.cpp — Giap 1.01's RPS and NFS-e documents.
#include "nfse/providers/giap/nfse_w_giap101.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

void TNFSeW_Giap101::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  PrefixoPadrao = "ns4";
  GerarTagTomadorMesmoVazia = true;
}

bool TNFSeW_Giap101::GerarXml() {
  // For this note only: the next one decides again.
  const int32_t aliquota = NrOcorrAliquota;
  if (NFSe->OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  const bool r = NFSe->tpXML == TtpXML::txmlNFSe ? GerarXmlNfse() : TNFSeW_ABRASFv1::GerarXml();
  NrOcorrAliquota = aliquota;
  return r;
}

bool TNFSeW_Giap101::GerarXmlNfse() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("CompNfse");
  const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, PrefixoPadrao);
  dfe::TOrvoXmlNode* comp = raiz.get();
  Document().SetRoot(std::move(raiz));
  comp->AppendChild(GravarNfse());
  return true;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarNfse() {
  TNode no = NovoElemento("Nfse");
  no->AppendChild(GravarInfNfse());
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarInfNfse() {
  const TNFSe& n = *NFSe;
  IOrvoNFSeXProvider& p = Owner();
  TNode no = NovoElemento("InfNfse");
  const auto anexar = [&](TNode filho) {
    if (filho) no->AppendChild(std::move(filho));
  };
  const auto dataHora = [&](const char* tag, rtl::TDateTime valor) {
    anexar(GerarCampo(FormatoEmissao, "#4", tag, 19, 19, 1, rtl::VarFromDateTime(valor), "Data e Hora de Emissão"));
  };
  anexar(GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, n.Numero, ""));
  anexar(GerarCampo(tcStr, "#1", "CodigoVerificacao", 1, 15, 1, n.CodigoVerificacao, ""));
  dataHora("DataEmissao", n.DataEmissao);
  anexar(GravarIdentificacaoRps());
  dataHora("DataEmissaoRps", n.DataEmissao);
  anexar(GerarCampo(tcStr, "#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao,
                    NaturezaOperacaoParaStr(n.NaturezaOperacao), "Indicador de Natureza de Operação"));
  anexar(GerarCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN,
                    p.SimNaoToStr(n.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional"));
  anexar(GerarCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult, p.SimNaoToStr(n.IncentivadorCultural),
                    "Indicador de Incentivador Cultural"));
  dataHora("Competencia", n.Competencia);
  anexar(GravarServico());
  anexar(GravarPrestadorServico());
  anexar(GravarTomador());
  anexar(GravarOrgaoGerador());
  anexar(GravarConstrucaoCivil());
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarPrestadorServico() {
  const TDadosPrestador& pr = NFSe->Prestador;
  TNode no = NovoElemento("PrestadorServico");
  no->AppendChild(GravarIdentificacaoPrestador());
  no->AppendChild(GerarCampo(tcStr, "#1", "RazaoSocial", 1, 60, 1, pr.RazaoSocial, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "NomeFantasia", 1, 60, 1, pr.NomeFantasia, ""));
  no->AppendChild(GravarEnderecoPrestador());
  if (TNode contato = GravarContatoPrestador()) no->AppendChild(std::move(contato));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarIdentificacaoPrestador() {
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  TNode no = NovoElemento("IdentificacaoPrestador");
  if (!id.CpfCnpj.empty()) no->AppendChild(GravarCpfCnpj(id.CpfCnpj));
  if (TNode im = GerarCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal,
                            "Inscrição Municipal"))
    no->AppendChild(std::move(im));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarEnderecoPrestador() {
  const TEndereco& e = NFSe->Prestador.Endereco;
  TNode no = NovoElemento("Endereco");
  const auto campo = [&](const char* id, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const std::string& valor, const char* descricao) {
    if (TNode f = GerarCampo(tcStr, id, tag, min, max, ocorrencia, valor, descricao)) no->AppendChild(std::move(f));
  };
  campo("#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
  campo("#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro");
  campo("#41", "Complemento", 1, 60, static_cast<int16_t>(NrOcorrComplTomador), e.Complemento, "Complemento");
  campo("#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
  campo("#43", "CodigoMunicipio", 7, 7, 0, foundation::FiltrarDigitos(e.CodigoMunicipio), "Código IBGE do município");
  campo("#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
  campo("#45", "Cep", 8, 8, 0, foundation::FiltrarDigitos(e.CEP), "CEP");
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarContatoPrestador() {
  const TContato& c = NFSe->Prestador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  TNode no = NovoElemento("Contato");
  if (TNode f = GerarCampo(tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, foundation::FiltrarDigitos(c.Telefone),
                           "Telefone"))
    no->AppendChild(std::move(f));
  if (TNode f = GerarCampo(tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail"))
    no->AppendChild(std::move(f));
  return no;
}

TNFSeWClass::TNode TNFSeW_Giap101::GravarOrgaoGerador() {
  const auto& o = NFSe->OrgaoGerador;
  if (o.CodigoMunicipio.empty() && o.Uf.empty()) return nullptr;
  TNode no = NovoElemento("OrgaoGerador");
  no->AppendChild(GerarCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 1, o.CodigoMunicipio, "Código IBGE do município"));
  no->AppendChild(GerarCampo(tcStr, "#44", "Uf", 2, 2, 1, o.Uf, "Sigla da UF"));
  return no;
}

}  // namespace orvo::nfse
