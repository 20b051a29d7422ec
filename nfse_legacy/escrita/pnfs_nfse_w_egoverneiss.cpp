#include "nfse_legacy/escrita/pnfs_nfse_w_egoverneiss.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant EGoverneValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

const char* EGoverneBooleano(bool valor) { return valor ? "true" : "false"; }

}  // namespace

std::string TNFSeW_EGoverneISS::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_EGoverneISS::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  nota.InfID.ID = foundation::FiltrarDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;

  const TValores& v = nota.Servico.Valores;
  const TEndereco& local = nota.PrestadorServico.Endereco;

  Gerador.Prefixo = "rgm:";
  Gerador.wGrupo("NotaFiscal");
  Gerador.Prefixo = "rgm1:";
  Gerador.wCampo(tcDe4, "", "Aliquota", 1, 15, 1, rtl::Variant(v.Aliquota), "");
  Gerador.wCampo(tcStr, "", "Atividade", 1, 9, 1, nota.Servico.CodigoTributacaoMunicipio, "");
  Gerador.wCampo(tcStr, "", "CEPPrestacaoServico", 1, 36, 1, local.CEP, "");
  Gerador.wCampo(tcStr, "", "ChaveAutenticacao", 1, 36, 1, nota.Prestador.ChaveAcesso, "");
  Gerador.wCampo(tcStr, "", "CidadePrestacaoServico", 1, 36, 1, local.xMunicipio, "");
  Gerador.wCampo(tcStr, "", "EnderecoPrestacaoServico", 1, 36, 1, local.Endereco, "");
  Gerador.wCampo(tcStr, "", "EstadoPrestacaoServico", 1, 36, 1, local.UF, "");
  Gerador.wCampo(tcStr, "", "Homologacao", 4, 5, 1, EGoverneBooleano(nota.Producao == snNao), "");
  Gerador.wCampo(tcStr, "", "InformacoesAdicionais", 0, 2300, 0, nota.OutrasInformacoes, "");
  Gerador.wCampo(tcStr, "", "NotificarTomadorPorEmail", 4, 5, 1,
                 EGoverneBooleano(!nota.Tomador.Contato.Email.empty()), "");
  // The RPS's number, by which the city knows a receipt it issued before: without it a resend
  // would be issued a second time.
  Gerador.wCampo(tcStr, "", "NumeroRecibo", 1, 15, 0, nota.IdentificacaoRps.Numero, "");
  Gerador.wCampo(tcStr, "", "SubstituicaoTributaria", 5, 5, 1, "false", "");
  if (!nota.Tomador.IdentificacaoTomador.CpfCnpj.empty()) GerarTomador();
  Gerador.Prefixo = "rgm1:";

  // Only a blank country or exactly "BRASIL" is a Brazilian taker: the comparison is the
  // municipality's, case included.
  const std::string& pais = nota.Tomador.Endereco.xPais;
  Gerador.wCampo(tcStr, "", "TomadorEstrangeiro", 4, 5, 1,
                 EGoverneBooleano(!rtl::Trim(pais).empty() && pais != "BRASIL"), "");
  Gerador.wCampo(tcDe2, "", "Valor", 1, 15, 1, EGoverneValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 0, EGoverneValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 0, EGoverneValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "ValorDeducao", 1, 15, 1, EGoverneValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe2, "", "ValorINSS", 1, 15, 0, EGoverneValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "ValorIR", 1, 15, 0, EGoverneValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "ValorOutrosImpostos", 1, 15, 0, EGoverneValor(v.OutrasRetencoes), "");
  Gerador.wCampo(tcDe2, "", "ValorPisPasep", 1, 15, 0, EGoverneValor(v.ValorPis), "");
  Gerador.Prefixo = "rgm:";
  Gerador.wGrupo("/NotaFiscal");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_EGoverneISS::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  // The document as stored decides, formatting included: an 18-character formatted CNPJ and a
  // 14-character formatted CPF both go to CNPJ.
  const std::string& documento = tomador.IdentificacaoTomador.CpfCnpj;
  const bool cpf = rtl::Utf8Length(documento) < 12;
  const std::string fone = foundation::FiltrarDigitos(tomador.Contato.Telefone);

  Gerador.Prefixo = "rgm1:";
  Gerador.wGrupo("Tomador");
  Gerador.Prefixo = "rgm2:";
  Gerador.wCampo(tcStr, "", "CNPJ", 1, 14, 1, cpf ? std::string() : documento, "");
  Gerador.wCampo(tcStr, "", "CPF", 1, 14, 1, cpf ? documento : std::string(), "");
  // An area code with its leading zero (11 digits) is optional; a plain one (10 digits) or none
  // at all is written, empty when the phone has no area code.
  if (fone.size() == 11) {
    Gerador.wCampo(tcStr, "", "DDD", 0, 3, 0, fone.substr(0, 3), "");
  } else {
    Gerador.wCampo(tcStr, "", "DDD", 0, 3, 1, fone.size() == 10 ? fone.substr(0, 2) : std::string(), "");
  }
  Gerador.wCampo(tcStr, "", "Email", 1, 120, 1, tomador.Contato.Email, "");
  Gerador.wGrupo("Endereco");
  Gerador.wCampo(tcStr, "", "Bairro", 1, 50, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "", "CEP", 1, 8, 1, foundation::FiltrarDigitos(tomador.Endereco.CEP), "");
  Gerador.wCampo(tcStr, "", "Cidade", 1, 50, 1, tomador.Endereco.xMunicipio, "");
  Gerador.wCampo(tcStr, "", "Complemento", 1, 30, 0, tomador.Endereco.Complemento, "");
  Gerador.wCampo(tcStr, "", "Estado", 1, 8, 1, tomador.Endereco.UF, "");
  Gerador.wCampo(tcStr, "", "Logradouro", 1, 50, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "", "Numero", 1, 9, 1, tomador.Endereco.Numero, "");
  Gerador.wCampo(tcStr, "", "Pais", 1, 8, 1, tomador.Endereco.xPais, "");
  Gerador.wCampo(tcStr, "", "TipoLogradouro", 0, 10, 1, tomador.Endereco.TipoLogradouro, "");
  Gerador.wGrupo("/Endereco");
  Gerador.wCampo(tcStr, "", "InscricaoMunicipal", 1, 11, 0, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "Nome", 1, 120, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "Telefone", 0, 8, 1, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone, "");
  Gerador.Prefixo = "rgm1:";
  Gerador.wGrupo("/Tomador");
}

}  // namespace orvo::nfse_legacy
