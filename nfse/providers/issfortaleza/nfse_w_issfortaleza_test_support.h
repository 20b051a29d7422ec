// nfse/providers/issfortaleza/nfse_w_issfortaleza_test_support.h — a Fortaleza note with every
// group its RPS carries, for the writer's tests and its benchmark.
#pragma once
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {

// A referenced NFS-e key of 50 characters ending in the number given.
inline std::string ChaveNFSeFortaleza(int ANumero) {
  std::string numero = std::to_string(ANumero);
  return std::string(50 - numero.size(), '2') + numero;
}

// A reimbursement document issued and due on the days given, of the type and value given.
inline void AdicionarDocumentoFortaleza(TNFSe& n, int ADiaEmissao, int ADiaCompetencia, TtpReeRepRes ATipo,
                                        double AValor) {
  TdocumentosCollectionItem& d = *n.IBSCBS.valores.gReeRepRes.documentos.New();
  d.docOutro.nDoc = "REC" + std::to_string(ADiaEmissao);
  d.docOutro.xDoc = "Recibo de despesa";
  d.dtEmiDoc = rtl::EncodeDate(2026, 11, static_cast<uint16_t>(ADiaEmissao));
  d.dtCompDoc = rtl::EncodeDate(2026, 11, static_cast<uint16_t>(ADiaCompetencia));
  d.tpReeRepRes = ATipo;
  d.vlrReeRepRes = AValor;
}

// A Fortaleza note with every group: a construction site with its work code and address, an
// event with its address, the export, the NBS code, and the tax reform with a recipient, a
// property, two reimbursement documents (an electronic one with its supplier, another), three
// referenced keys, regular taxation and deferral.
inline void PreencherNotaFortaleza(TNFSe& n) {
  n.IdentificacaoRps.Numero = "7";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = TTipoRPS{};
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  n.StatusRps = TStatusRPS{};
  TDadosServico& s = n.Servico;
  s.Valores.ValorServicos = 1000;
  s.Valores.ValorIss = 50;
  s.Valores.Aliquota = 5;
  s.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  s.ItemListaServico = "0107";
  s.Discriminacao = "Obra A & B";
  s.CodigoMunicipio = "2304400";
  s.CodigoNBS = "115021000";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.ConstrucaoCivil.CodigoObra = "OB1";
  n.ConstrucaoCivil.Art = "ART9";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  n.ConstrucaoCivil.Endereco.Numero = "5";
  n.ConstrucaoCivil.Endereco.Bairro = "Meireles";
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = "2304400";
  n.ConstrucaoCivil.Endereco.UF = "CE";
  n.ConstrucaoCivil.Endereco.CEP = "60160230";
  TEvento& ev = s.Evento;
  ev.xNome = "Feira do Livro";
  ev.dtIni = rtl::EncodeDate(2026, 12, 20);
  ev.dtFim = rtl::EncodeDate(2026, 12, 22);
  ev.idAtvEvt = "EVT1";
  ev.Endereco.Endereco = "Av. Beira Mar";
  ev.Endereco.Numero = "100";
  ev.Endereco.Bairro = "Iracema";
  ev.Endereco.CodigoMunicipio = "2304400";
  ev.Endereco.UF = "CE";
  ev.Endereco.CEP = "60060440";
  TComExterior& c = s.comExt;
  c.mdPrestacao = TmdPrestacao{2};
  c.vincPrest = TvincPrest{1};
  c.tpMoeda = 785;  // BACEN: rand (ISO 710)
  c.vServMoeda = 180.5;
  c.mecAFComexP = TmecAFComexP{3};
  c.mecAFComexT = TmecAFComexT{4};
  c.movTempBens = TMovTempBens{1};
  c.nDI = "DI123";
  c.mdic = 1;
  TIBSCBSDPS& i = n.IBSCBS;
  i.finNFSe = TfinNFSe::fnfsRegular;
  i.indFinal = TindFinal::ifNao;
  i.cIndOp = "100301";
  i.indDest = TindDest::idTomadorAdquirenteIguais;
  for (int k = 1; k <= 3; ++k) i.gRefNFSe.New()->refNFSe = ChaveNFSeFortaleza(k);
  i.dest.CNPJCPF = "12345678909";
  i.dest.xNome = "Maria & Filhos";
  i.dest.ender.endNac.cMun = 2304400;
  i.dest.ender.endNac.UF = "CE";
  i.dest.ender.endNac.CEP = "60000000";
  i.dest.ender.xLgr = "Rua B";
  i.dest.ender.nro = "20";
  i.dest.ender.xBairro = "Centro";
  i.dest.fone = "(85) 3222-0000";
  i.dest.email = "maria@teste.com.br";
  i.imovel.inscImobFisc = "IMB77";
  i.imovel.cCIB = "1234567";
  AdicionarDocumentoFortaleza(n, 3, 4, TtpReeRepRes::trrr01, 120.5);
  TdocumentosCollectionItem& d0 = *i.valores.gReeRepRes.documentos.Items(0);
  d0.docOutro = {};
  d0.dFeNacional.tipoChaveDFe = TtipoChaveDFe::tcNFe;
  d0.dFeNacional.ChaveDFe = "23261211222333000181550010000000011000000019";
  d0.fornec.CNPJCPF = "11222333000181";
  d0.fornec.xNome = "Fornecedor Um";
  AdicionarDocumentoFortaleza(n, 10, 11, TtpReeRepRes::trrr99, 30);
  i.valores.gReeRepRes.documentos.Items(1)->xTpReeRepRes = "Outras";
  TgIBSCBS& g = i.valores.trib.gIBSCBS;
  g.CST = TCSTIBSCBS::cst200;
  g.cClassTrib = "200001";
  g.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
  g.gTribRegular.cClassTribReg = "000001";
  g.gDif.pDifUF = 10;
  g.gDif.pDifMun = 20;
  g.gDif.pDifCBS = 30;
}

}  // namespace orvo::nfse::teste
