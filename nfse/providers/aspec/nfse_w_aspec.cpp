// nfse/providers/aspec/nfse_w_aspec.cpp — writing the Aspec RPS.
#include "nfse/providers/aspec/nfse_w_aspec.h"

#include <memory>

#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// "cpf" + ASufixo for a document of exactly 11 digits, else "cnpj" + ASufixo.
std::string MembroDoDocumentoAspec(const std::string& ADocumento, const char* ASufixo) {
  return (foundation::FiltrarDigitos(ADocumento).size() == 11 ? "cpf" : "cnpj") + std::string(ASufixo);
}

}  // namespace

bool TNFSeW_Aspec::GerarXml() {
  AjustarOpcoes();
  Opcoes().QuebraLinha = Owner().ConfigGeral().QuebradeLinha;
  ListaDeAlertas.Clear();
  Document().Clear();
  FConteudoTxt.Clear();
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  using foundation::TOrvoJSONObject;
  const auto texto = [](TOrvoJSONObject& o, const std::string& nome, const std::string& valor) {
    o.AddPair(nome, valor, true);
  };

  TOrvoJSONObject o;
  texto(o, MembroDoDocumentoAspec(n.Prestador.IdentificacaoPrestador.CpfCnpj, "PessoaPrestador"),
        n.Prestador.IdentificacaoPrestador.CpfCnpj);
  texto(o, MembroDoDocumentoAspec(t.IdentificacaoTomador.CpfCnpj, "PessoaTomador"), t.IdentificacaoTomador.CpfCnpj);
  texto(o, "nomePessoaTomador", rtl::Trim(t.RazaoSocial));
  texto(o, "razaoSocialPessoaTomador", rtl::Trim(t.RazaoSocial));
  texto(o, "nomeFantasiaTomador", rtl::Trim(t.NomeFantasia));
  texto(o, "bairroId", t.Endereco.CodigoMunicipio);
  texto(o, "logradouroId", t.Endereco.CodigoMunicipio);
  texto(o, "bairroEnderecoTomador", rtl::Trim(t.Endereco.Bairro));
  texto(o, "logradouroEnderecoTomador", rtl::Trim(t.Endereco.Endereco));
  texto(o, "numeroEnderecoTomador", t.Endereco.Numero);
  texto(o, "complementoEnderecoTomador", rtl::Trim(t.Endereco.Complemento));
  texto(o, "inscricaoEstadualTomador", t.IdentificacaoTomador.InscricaoEstadual);
  texto(o, "inscricaoMunicipalTomador", t.IdentificacaoTomador.InscricaoMunicipal);
  texto(o, "dddFixoTomador", rtl::Utf8Copy(t.Contato.Telefone, 1, 3));
  texto(o, "telefoneFixoTomador", rtl::Utf8Copy(t.Contato.Telefone, 3, 11));
  texto(o, "emailTomador", rtl::Trim(t.Contato.Email));

  auto pais = std::make_unique<TOrvoJSONObject>();
  pais->AddPair("codigoBacen", t.Endereco.CodigoPais, true);
  o.AddPair("paisLocalPrestacaoServico", std::move(pais));
  auto local = std::make_unique<TOrvoJSONObject>();
  const std::string& municipio = n.LogradouLocalPrestacaoServico == TLogradouroLocalPrestacaoServico::llpPrestador
                                     ? n.Prestador.Endereco.CodigoMunicipio
                                     : t.Endereco.CodigoMunicipio;
  local->AddPair("codIBGE", rtl::StrToInt(municipio), true);
  o.AddPair("localPrestacaoServico", std::move(local));
  auto servico = std::make_unique<TOrvoJSONObject>();
  servico->AddPair("codigo", n.Servico.ItemListaServico, true);
  o.AddPair("servico", std::move(servico));

  o.AddPairGeneralNumber("aliquota", v.Aliquota);
  texto(o, "issRetidoPeloTomador", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "SIM" : "NAO");
  texto(o, "discriminacaoServico", n.Servico.Discriminacao);
  for (const auto& [nome, valor] :
       {std::pair{"valorTotal", v.ValorServicos}, std::pair{"valorDeducoes", v.ValorDeducoes},
        std::pair{"descontoCondicionado", v.DescontoCondicionado}, std::pair{"descontoIncondicionado", v.DescontoIncondicionado},
        std::pair{"valorBaseCalculo", v.BaseCalculo}, std::pair{"cofins", v.ValorCofins}, std::pair{"csll", v.ValorCsll},
        std::pair{"inss", v.ValorInss}, std::pair{"irrf", v.ValorIr}, std::pair{"pisPasep", v.ValorPis}})
    o.AddPairGeneralNumber(nome, valor);
  // A date never given goes empty rather than as the calendar's day zero.
  texto(o, "rpsDataEmissaoStr", n.DataEmissaoRps > 0 ? foundation::DataParaTexto(n.DataEmissaoRps, "DD/MM/YYYY") : "");
  texto(o, "rpsSerie", n.IdentificacaoRps.Serie);
  o.AddPair("rpsNumero", rtl::StrToInt(n.IdentificacaoRps.Numero), true);
  texto(o, "tokenRPS", ChaveAcesso);

  FConteudoTxt.Add("[" + o.ToJSON() + "]");
  return true;
}

}  // namespace orvo::nfse
