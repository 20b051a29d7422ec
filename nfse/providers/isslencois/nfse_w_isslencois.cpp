// nfse/providers/isslencois/nfse_w_isslencois.cpp — ISSLencois's RPS document.
#include "nfse/providers/isslencois/nfse_w_isslencois.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

bool TNFSeW_ISSLencois::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  TNode raiz = NovoElemento("Nota");
  raiz->SetNamespace(Owner().ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  dfe::TOrvoXmlNode* nota = raiz.get();
  Document().SetRoot(std::move(raiz));
  NFSe->InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  const TValores& v = n.Servico.Valores;
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    nota->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcStr, "Versao", 1, 3, 1, "1.1");
  campo(tcStr, "InscricaoMunicipal", 1, 5, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  nota->AppendChild(GravarPASNF());
  nota->AppendChild(GravarTomador());
  campo(tcStr, "CidadeExecucao", 1, 7, 0, n.Servico.CodigoMunicipio);
  std::string descricao = n.Servico.Discriminacao;
  if (!Opcoes().QuebraLinha.empty())
    descricao = foundation::SubstituirTextoRapido(descricao, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
  campo(tcStr, "Descricao", 1, 1000, 1, descricao);
  campo(tcDe2, "ValorTotal", 1, 15, 1, v.ValorServicos);
  campo(tcDe2, "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  campo(tcDe6, "Aliquota", 1, 7, 1, v.Aliquota);
  campo(tcDe2, "ValorPIS", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "RetencaoIRRF", 1, 15, 1, v.ValorIr);
  campo(tcDe2, "RetencaoINSS", 1, 15, 1, v.ValorInss);
  campo(tcDe2, "RetencaoPIS", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "RetencaoCOFINS", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "RetencaoCSLL", 1, 15, 1, v.ValorCsll);
  campo(tcInt, "EnviarEmail", 1, 1, 1, 1);
  campo(tcInt, "TributacaoISS", 1, 1, 1, 0);
  if (n.Servico.MunicipioIncidencia > 0) nota->AppendChild(GravarRecolhimentoFora());
  return true;
}

TNFSeWClass::TNode TNFSeW_ISSLencois::GravarPASNF() {
  TNode no = NovoElemento("PASNF");
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 5, 1, NFSe->Numero, ""));
  no->AppendChild(GerarCampo(tcDat, "#1", "Data", 10, 10, 1, rtl::VarFromDateTime(NFSe->DataEmissao), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSLencois::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  TNode no = NovoElemento("Tomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return no;
  if (t.Endereco.UF != "EX")
    no->AppendChild(
        GerarCampo(tcStr, "#1", "CPF_CNPJ", 11, 14, 1, foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Nome", 1, 50, 0, t.RazaoSocial, ""));
  no->AppendChild(GravarEndereco());
  no->AppendChild(GerarCampo(tcStr, "#1", "Email", 1, 50, 1, t.Contato.Email, ""));
  // "0" for a company issuing the note, "1" for a person, whatever the taker is.
  const bool prestadorPJ = foundation::FiltrarDigitos(NFSe->Prestador.IdentificacaoPrestador.CpfCnpj).size() > 11;
  no->AppendChild(GerarCampo(tcStr, "#1", "Particular", 1, 1, 1, prestadorPJ ? "0" : "1", ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSLencois::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  TNode no = NovoElemento("Endereco");
  no->AppendChild(GerarCampo(tcStr, "#1", "Logradouro", 1, 55, 1, e.Endereco, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, e.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Complemento", 1, 25, 1, e.Complemento, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Bairro", 1, 75, 1, e.Bairro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Municipio", 7, 7, 1, foundation::FiltrarDigitos(e.CodigoMunicipio), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSLencois::GravarRecolhimentoFora() {
  const TDadosServico& s = NFSe->Servico;
  TNode no = NovoElemento("RecolhimentoFora");
  no->AppendChild(GerarCampo(tcDe6, "#1", "Aliquota", 1, 8, 1, s.Valores.Aliquota, ""));
  no->AppendChild(GerarCampo(tcInt, "#1", "Obrigacao", 1, 1, 1,
                             s.ResponsavelRetencao == TnfseResponsavelRetencao::rtTomador ? 1 : 0, ""));
  return no;
}

}  // namespace orvo::nfse
