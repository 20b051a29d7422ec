// cte/xml/cte_xml_bench_documento.h — the road CT-e 4.00 of a large carrier that the writer and
// reader benchmarks share: 1,000 NF-e keys, each with a sealed transport unit.
#pragma once
#include <string>

#include "cte/model/cte_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte::bench {

// A valid access key of an NF-e of the sender, by its number.
inline std::string ChaveNFe(int numero) {
  std::string n = std::to_string(numero);
  std::string base = "2421023162684100013255001" + std::string(9 - n.size(), '0') + n + "174640125";
  int soma = 0;
  int peso = 2;
  for (auto it = base.rbegin(); it != base.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return base + std::to_string(resto < 2 ? 0 : 11 - resto);
}

inline void MontarCTeCom1000NFe(TCTe& cte) {
  cte.infCTe.versao = 4.00;
  TIde& ide = cte.ide;
  ide.cUF = 24;
  ide.cCT = 74640125;
  ide.CFOP = 6353;
  ide.natOp = "PREST SERV TRANSP";
  ide.modelo = 57;
  ide.serie = 1;
  ide.nCT = 781;
  ide.dhEmi = rtl::EncodeDateTime(2021, 2, 8, 3, 0, 0, 0);
  ide.tpCTe = TqzteTipoCTe::tcNormal;
  ide.verProc = "1.0.0";
  ide.cMunEnv = 2408003;
  ide.xMunEnv = "MOSSORO";
  ide.UFEnv = "RN";
  ide.modal = TModal::mdRodoviario;
  ide.cMunIni = 2408003;
  ide.xMunIni = "MOSSORO";
  ide.UFIni = "RN";
  ide.cMunFim = 1100304;
  ide.xMunFim = "VILHENA";
  ide.UFFim = "RO";
  ide.toma03.Toma = TqzteTomador::tmDestinatario;
  cte.emit.CNPJ = "31626841000132";
  cte.emit.IE = "205015425";
  cte.emit.xNome = "TRANSPORTADORA";
  cte.emit.enderEmit = {"RUA ARTUR PAULA", "25", "", "NOVA BETANIA", 2408003, "MOSSORO", 59612120, "RN", ""};
  cte.rem.CNPJCPF = "31626841000132";
  cte.rem.xNome = "REMETENTE";
  cte.rem.enderReme = {"RUA A", "25", "", "CENTRO", 2408003, "MOSSORO", 59612120, "RN", 0, ""};
  cte.dest.CNPJCPF = "01318353000105";
  cte.dest.xNome = "DESTINATARIO";
  cte.dest.enderDest = {"RUA B", "3000", "", "CENTRO", 1100304, "VILHENA", 76980000, "RO", 1058, "BRASIL"};
  cte.vPrest.vTPrest = 1500;
  cte.vPrest.vRec = 1500;
  cte.imp.ICMS.SituTrib = TCSTIcms::cst00;
  cte.imp.ICMS.ICMS00 = {TCSTIcms::cst00, 1500, 12, 180};
  cte.infCTeNorm.infCarga.vCarga = 250000;
  cte.infCTeNorm.infCarga.proPred = "DIVERSOS";
  cte.infCTeNorm.rodo.RNTRC = "12345678";
  for (int i = 1; i <= 1000; ++i) {
    TInfNFeCollectionItem& nfe = *cte.infCTeNorm.infDoc.infNFe.New();
    nfe.chave = ChaveNFe(i);
    TinfUnidTranspCollectionItem& unidade = *nfe.infUnidTransp.New();
    unidade.tpUnidTransp = TUnidTransp::utRodoReboque;
    unidade.idUnidTransp = "ABC1234";
    unidade.lacUnidTransp.New()->nLacre = "LACRE" + std::to_string(i);
    unidade.qtdRat = 1;
  }
}

}  // namespace orvo::cte::bench
